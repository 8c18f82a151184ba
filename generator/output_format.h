#ifndef GRAPHGEN_GENERATOR_OUTPUT_FORMAT_H_
#define GRAPHGEN_GENERATOR_OUTPUT_FORMAT_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace graphgen {

/// One formatted line: two decimal numbers, one space, a newline, such as
/// the header.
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

/// The most bytes an edge line takes: two five-digit labels, a space and
/// CR LF.
inline constexpr std::size_t kMostEdgeLineBytes = 13;

namespace label_detail {

/// The four digits of 0..9999, "0000" to "9999", the first in the lowest
/// byte, as stored one after the other.
inline constexpr std::array<std::uint32_t, 10000> kQuadWords = [] {
  std::array<std::uint32_t, 10000> words{};
  for (std::uint32_t i = 0; i < 10000; ++i) {
    words[i] = (std::uint32_t{'0'} + i / 1000) | (std::uint32_t{'0'} + i / 100 % 10) << 8 |
               (std::uint32_t{'0'} + i / 10 % 10) << 16 | (std::uint32_t{'0'} + i % 10) << 24;
  }
  return words;
}();

/// How many decimal digits `value`, in 0..99999, has. Computed with no
/// branch on the value: at n = 30000 whether a label has five digits is a
/// coin toss, and a wrong guess costs more than the whole line.
inline std::uint32_t digit_count(std::uint32_t value) {
  // The digit count less one in bits 17 and up: each sum passes a multiple
  // of 2^17 where the value reaches 10, 100, 1000 or 10000 (Daniel Lemire's
  // count for values below 100000), and the ands and the xor combine them.
  return ((((value + 393206u) & (value + 524188u)) ^ ((value + 916504u) & (value + 514288u))) >>
          17) +
         1u;
}

/// The decimal digits of `value`, in 0..99999, the first in the lowest byte,
/// and in `size` how many there are, with no branch on the value either.
inline std::uint64_t digits_of(std::uint32_t value, std::uint32_t& size) {
  const std::uint32_t high = value / 10000u;
  const std::uint32_t low = value - high * 10000u;
  size = digit_count(value);
  // Five digits, leading zeros included, then the zeros shifted out.
  const std::uint64_t padded = std::uint64_t{kQuadWords[low]} << 8 | (std::uint64_t{'0'} + high);
  return padded >> (8u * (5u - size));
}

/// Whether the machine stores the lowest byte of a number first; folded to
/// a constant by the compiler.
inline bool is_little_endian() {
  const std::uint16_t one = 1;
  unsigned char first = 0;
  std::memcpy(&first, &one, 1);
  return first == 1;
}

/// Stores the 8 bytes of `bytes` at `at`, the lowest first, whatever the
/// machine's byte order: one store.
inline void store_bytes(char* at, std::uint64_t bytes) {
  if (!is_little_endian()) {
    bytes = (bytes & 0x00000000ffffffffu) << 32 | (bytes & 0xffffffff00000000u) >> 32;
    bytes = (bytes & 0x0000ffff0000ffffu) << 16 | (bytes & 0xffff0000ffff0000u) >> 16;
    bytes = (bytes & 0x00ff00ff00ff00ffu) << 8 | (bytes & 0xff00ff00ff00ff00u) >> 8;
  }
  std::memcpy(at, &bytes, sizeof bytes);
}

/// Up to 8 bytes of `text` in one number, the first in the lowest byte.
inline std::uint64_t bytes_of(std::string_view text) {
  std::uint64_t bytes = 0;
  for (std::size_t i = text.size(); i-- > 0;) {
    bytes = bytes << 8 | static_cast<unsigned char>(text[i]);
  }
  return bytes;
}

}  // namespace label_detail

/// Edge lines formatted from the labels as they are drawn, for a case with
/// too few lines a vertex to earn back LabelText's table: a line costs two
/// more loads and a few operations more, with no branch either.
class LabelDigits {
 public:
  static constexpr std::size_t kMostLineBytes = kMostEdgeLineBytes;

  /// Formats the labels `x[1..n]`, each in 1..99999, with `line_end` ("\n"
  /// or "\r\n") after the second number. Keeps `x`.
  LabelDigits(const std::int16_t* x, std::string_view line_end);

  /// Writes the edge line of positions `a` and `b` at `at`, storing up to 8
  /// bytes past its end, and returns where it ends.
  char* put_line(char* at, std::int32_t a, std::int32_t b) const {
    std::uint32_t first_size = 0;
    std::uint32_t second_size = 0;
    const std::uint64_t first = label_detail::digits_of(label(a), first_size);
    const std::uint64_t second = label_detail::digits_of(label(b), second_size);
    label_detail::store_bytes(at, first | std::uint64_t{' '} << (8u * first_size));
    at += first_size + 1;
    label_detail::store_bytes(at, second | end_bytes_ << (8u * second_size));
    return at + second_size + end_size_;
  }

 private:
  std::uint32_t label(std::int32_t position) const {
    return static_cast<std::uint32_t>(x_[static_cast<std::size_t>(position)]);
  }

  const std::int16_t* x_;
  std::uint64_t end_bytes_;  // the line end, the first byte lowest
  std::uint32_t end_size_;
};

/// The labels of a case as its edge lines show them, ready to store: for
/// each position, its label and a space, as a line's first number, and its
/// label and the line end, as its second, each in 8 bytes whose last holds
/// how many of them count. An edge line is then two loads and two stores,
/// whatever the labels' lengths.
class LabelText {
 public:
  static constexpr std::size_t kMostLineBytes = kMostEdgeLineBytes;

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
