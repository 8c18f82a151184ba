#ifndef GRAPHGEN_GENERATOR_INPUT_FORMAT_H_
#define GRAPHGEN_GENERATOR_INPUT_FORMAT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "generator/byte_source.h"
#include "generator/outcome.h"
#include "generator/run.h"

namespace graphgen {

/// Bytes held in memory, such as one command-line argument.
class StringSource : public ByteSource {
 public:
  /// `rewindable`: it can be read again from its start, as a regular file.
  explicit StringSource(std::string_view bytes, bool rewindable = false)
      : bytes_(bytes), rewindable_(rewindable) {}
  int next() override;
  std::string error_message() const override { return "no error"; }
  bool rewind() override {
    if (rewindable_) {
      pos_ = 0;
    }
    return rewindable_;
  }
  /// How many bytes have been pulled so far.
  std::size_t consumed() const { return pos_; }

 private:
  std::string_view bytes_;
  bool rewindable_;
  std::size_t pos_ = 0;
};

/// The outcome of reading n m k.
struct ParameterRead {
  CaseParameters params;    // the values as read; meaningful when the read succeeded
  Outcome outcome;          // kSuccess, or why the run cannot go on
  WrappedLiterals wrapped;  // what a refusal of a wrapped value should show
};

/// Reads n, m and k with integer-literal rules: leading whitespace (space, tab,
/// LF, VT, FF, CR) skipped, an optional sign, then decimal, 0x/0X hexadecimal or
/// 0-prefixed octal digits accumulated in 32 bits with wrap-around. A Ctrl-Z
/// byte ends the input. Reads nothing after the byte that ends the third
/// number, and stops at the first failure: a malformed number is refused
/// (kRejected) with a message that names it and shows what was read before
/// it; a failing source is a read error (kIoError).
[[nodiscard]] ParameterRead read_parameters(ByteSource& source);

/// A number given as one command-line argument.
struct ArgumentNumber {
  /// The exact value, when `refusal` is empty. A literal too long for 32
  /// bits gives the int64 extreme of its sign, outside every range a caller
  /// accepts.
  std::int64_t value;
  /// Why the argument is not one whole integer literal, as one line that
  /// names it as `name`; empty when it is.
  std::string refusal;
};

/// Reads `argument` by the literal rules of read_parameters(), except that
/// the literal must fill the argument exactly: no whitespace, nothing after
/// it, and its value is not wrapped.
[[nodiscard]] ArgumentNumber read_argument(std::string_view argument, std::string_view name);

/// `bytes` as a message shows them: printable ASCII as it is, the rest in C
/// escapes; longer than `limit` bytes, cut short and ending in "...". A
/// backslash is doubled, unless `backslash_as_is`, as for a path where it
/// separates folders.
std::string escaped(std::string_view bytes, std::size_t limit, bool backslash_as_is = false);

}  // namespace graphgen

#endif  // GRAPHGEN_GENERATOR_INPUT_FORMAT_H_
