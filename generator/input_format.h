#ifndef GRAPHGEN_GENERATOR_INPUT_FORMAT_H_
#define GRAPHGEN_GENERATOR_INPUT_FORMAT_H_

#include <string>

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
  /// After kError: the reason, as one line of text.
  virtual std::string error_message() const = 0;
  /// Called once the reader needs no more bytes, whether it accepted the
  /// input or not.
  virtual void finish() {}
};

/// The outcome of reading n m k.
struct ParameterRead {
  CaseParameters params;    // the values as read; meaningful when the read succeeded
  RunOutcome outcome;       // kSuccess, or why the run cannot go on
  WrappedLiterals wrapped;  // what a refusal of a wrapped value should show
};

/// Reads n, m and k with integer-literal rules: leading whitespace (space, tab,
/// LF, VT, FF, CR) skipped, an optional sign, then decimal, 0x/0X hexadecimal or
/// 0-prefixed octal digits accumulated in 32 bits with wrap-around. A Ctrl-Z
/// byte ends the input. Reads nothing after the byte that ends the third
/// number, and stops at the first failure: a malformed number is refused
/// (kRejected) with a message that names it and shows what was read before
/// it; a failing source is a read error (kIoError).
ParameterRead read_parameters(ByteSource& source);

}  // namespace graphgen

#endif  // GRAPHGEN_GENERATOR_INPUT_FORMAT_H_
