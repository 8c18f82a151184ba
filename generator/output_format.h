#ifndef GRAPHGEN_GENERATOR_OUTPUT_FORMAT_H_
#define GRAPHGEN_GENERATOR_OUTPUT_FORMAT_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace graphgen {

/// Where the lines of a test case go. Each call hands over one whole line,
/// newline included. A sink passes it on before returning, or gathers whole
/// lines and passes them on at flush() at the latest: either way, a run
/// stopped from outside leaves whole lines only.
class LineSink {
 public:
  virtual ~LineSink() = default;
  /// Writes `line`, or keeps it for a later write. Returns false when it
  /// could not be written in full; the run then stops at once.
  [[nodiscard]] virtual bool write_line(std::string_view line) = 0;
  /// Writes whatever lines are kept. Returns false as write_line() does.
  [[nodiscard]] virtual bool flush() { return true; }
  /// After a failed write_line(): the reason, as one line of text. Empty when
  /// the run should end quietly, as when the reader of a pipe has gone.
  virtual std::string error_message() const = 0;
};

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

}  // namespace graphgen

#endif  // GRAPHGEN_GENERATOR_OUTPUT_FORMAT_H_
