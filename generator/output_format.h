#ifndef GRAPHGEN_GENERATOR_OUTPUT_FORMAT_H_
#define GRAPHGEN_GENERATOR_OUTPUT_FORMAT_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace graphgen {

/// Where the lines of a test case go. Each call hands over one whole line,
/// newline included, and must pass it on before returning: nothing is held
/// back across lines, so a run stopped from outside leaves whole lines only.
class LineSink {
 public:
  virtual ~LineSink() = default;
  /// Writes `line`. Returns false when it could not be written in full; the
  /// run then stops at once.
  virtual bool write_line(std::string_view line) = 0;
  /// After a failed write_line(): the system's reason.
  virtual std::string error_message() const { return "unknown error"; }
};

/// Collects the lines in memory, for tests and the fuzzer. With a line limit
/// it refuses every line past the limit, which ends a run early.
class StringSink : public LineSink {
 public:
  static constexpr std::size_t kUnlimited = static_cast<std::size_t>(-1);

  explicit StringSink(std::size_t max_lines = kUnlimited) : max_lines_(max_lines) {}
  bool write_line(std::string_view line) override;
  std::string error_message() const override { return "line limit reached"; }

  const std::string& text() const { return text_; }
  std::size_t lines() const { return lines_; }

 private:
  std::string text_;
  std::size_t lines_ = 0;
  std::size_t max_lines_;
};

/// One formatted line: two decimal numbers, one space, a newline.
class Line {
 public:
  /// Formats "first second\n" in plain decimal: "-" before negative values,
  /// no "+", no leading zeros.
  Line(std::int32_t first, std::int32_t second);
  std::string_view view() const { return {bytes_.data(), size_}; }

 private:
  // Longest line: "-2147483648 -2147483648\n".
  std::array<char, 24> bytes_{};
  std::size_t size_ = 0;
};

}  // namespace graphgen

#endif  // GRAPHGEN_GENERATOR_OUTPUT_FORMAT_H_
