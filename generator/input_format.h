#ifndef GRAPHGEN_GENERATOR_INPUT_FORMAT_H_
#define GRAPHGEN_GENERATOR_INPUT_FORMAT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "generator/run.h"

namespace graphgen {

/// A stream of input bytes, pulled one at a time so that the reader never
/// asks for more than it needs.
class ByteSource {
 public:
  static constexpr int kEnd = -1;    // no more bytes
  static constexpr int kError = -2;  // the read failed; error_message() says why

  virtual ~ByteSource() = default;
  /// The next byte as 0..255, or kEnd, or kError.
  virtual int next() = 0;
  /// After kError: the system's reason.
  virtual std::string error_message() const { return "unknown error"; }
};

/// Bytes held in memory, for tests and the fuzzer.
class StringSource : public ByteSource {
 public:
  explicit StringSource(std::string_view bytes) : bytes_(bytes) {}
  int next() override;
  /// How many bytes have been pulled so far.
  std::size_t consumed() const { return pos_; }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

/// Why reading the parameters stopped early.
enum class ReadFailure {
  kNone,
  kEndOfInput,        // input ended (or met Ctrl-Z) before a number started
  kNotANumber,        // a byte that cannot start a number
  kNoDigitAfterSign,  // "+" or "-" not followed by a digit
  kNoDigitAfterHex,   // "0x" or "0X" not followed by a hexadecimal digit
  kReadError,         // the source failed
};

/// The outcome of reading n m k.
struct ParameterRead {
  CaseParameters params;   // the values as read; only meaningful without failure
  ReadFailure failure;     // kNone when all three numbers were read
  int failed_index;        // 0, 1 or 2 for n, m, k: the number that failed
  int found;               // the byte that stopped it, or ByteSource::kEnd
  char hex_letter;         // with kNoDigitAfterHex: the 'x' or 'X' of the prefix
  std::string read_error;  // with kReadError: the system's reason
};

/// Reads n, m and k with integer-literal rules: leading whitespace (space, tab,
/// LF, VT, FF, CR) skipped, an optional sign, then decimal, 0x/0X hexadecimal or
/// 0-prefixed octal digits accumulated in 32 bits with wrap-around. A Ctrl-Z
/// byte ends the input. Reads nothing after the byte that ends the third
/// number, and stops at the first failure.
ParameterRead read_parameters(ByteSource& source);

/// One line, without the program name, describing a failed read.
std::string describe_failure(const ParameterRead& read);

}  // namespace graphgen

#endif  // GRAPHGEN_GENERATOR_INPUT_FORMAT_H_
