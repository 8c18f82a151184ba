#ifndef GRAPHGEN_GENERATOR_OUTPUT_FORMAT_H_
#define GRAPHGEN_GENERATOR_OUTPUT_FORMAT_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "generator/ports.h"

namespace graphgen {

/// One formatted line: two decimal numbers, one space, a newline.
class Line {
 public:
  /// Formats "first second\n" in plain decimal: "-" before negative values,
  /// no "+", no leading zeros.
  Line(std::int32_t first, std::int32_t second);
  std::string_view view() const { return {bytes_.data() + start_, bytes_.size() - start_}; }

 private:
  // Longest line: "-2147483648 -2147483648\n".
  // The line is formatted backwards and ends at the end of the buffer.
  std::array<char, 24> bytes_;
  std::size_t start_ = 0;
};

/// The labels of a case as its edge lines show them, ready to store: for
/// each position, its label and a space, as a line's first number, and its
/// label and the line end, as its second, each in 8 bytes whose last holds
/// how many of them count. An edge line is then two loads and two stores,
/// whatever the labels' lengths.
class LabelText {
 public:
  /// The most bytes an edge line takes: two five-digit labels, a space and
  /// CR LF.
  static constexpr std::size_t kMostLineBytes = 13;

  /// Formats the labels `x[1..n]`, each in 1..99999, with `line_end` ("\n"
  /// or "\r\n") after the second number. Touches the entries 1..n only.
  void prepare(std::int32_t n, const std::int16_t* x, std::string_view line_end);

  /// Writes the edge line of positions `a` and `b` at `at`, storing up to 8
  /// bytes past its end, and returns where it ends.
  char* put_line(char* at, std::int32_t a, std::int32_t b) const {
    const Entry& first = first_[static_cast<std::size_t>(a)];
    const Entry& second = second_[static_cast<std::size_t>(b)];
    std::memcpy(at, first.bytes.data(), first.bytes.size());
    at += static_cast<unsigned char>(first.bytes[7]);
    std::memcpy(at, second.bytes.data(), second.bytes.size());
    return at + static_cast<unsigned char>(second.bytes[7]);
  }

 private:
  struct Entry {
    std::array<char, 8> bytes;  // the text, then unused bytes; bytes[7] is its length
  };
  // One more than the largest n, for position 0, which is never used.
  static constexpr std::size_t kEntries = 30001;
  std::array<Entry, kEntries> first_;
  std::array<Entry, kEntries> second_;
};

}  // namespace graphgen

#endif  // GRAPHGEN_GENERATOR_OUTPUT_FORMAT_H_
