#include "generator/output_format.h"

namespace graphgen {

namespace {

/// "00" "01" ... "99": two digits per step.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

/// Writes `value` in decimal so that it ends just before `end`, and returns
/// where it starts.
///
/// Not std::to_chars, which first counts the digits and then writes them:
/// formatting is most of what graphgen does per line besides the system
/// call, and this is measurably cheaper (the figures are in bench/RESULTS.md).
/// A test holds it to std::to_chars over a wide range of values.
char* put_decimal_before(char* end, std::int32_t value) {
  // The magnitude in unsigned arithmetic, so that INT32_MIN needs no special
  // case: 0 - 0x80000000 wraps to 0x80000000.
  const std::uint32_t bits = static_cast<std::uint32_t>(value);
  std::uint32_t magnitude = value < 0 ? 0u - bits : bits;
  while (magnitude >= 100u) {
    const std::size_t pair = 2u * (magnitude % 100u);
    magnitude /= 100u;
    *--end = kDigitPairs[pair + 1];
    *--end = kDigitPairs[pair];
  }
  if (magnitude >= 10u) {
    *--end = kDigitPairs[2u * magnitude + 1];
    *--end = kDigitPairs[2u * magnitude];
  } else {
    *--end = static_cast<char>('0' + magnitude);
  }
  if (value < 0) {
    *--end = '-';
  }
  return end;
}

}  // namespace

Line::Line(std::int32_t first, std::int32_t second) {
  // The buffer holds the longest line, "-2147483648 -2147483648\n".
  char* out = bytes_.data() + bytes_.size();
  *--out = '\n';
  out = put_decimal_before(out, second);
  *--out = ' ';
  out = put_decimal_before(out, first);
  start_ = static_cast<std::size_t>(out - bytes_.data());
}

}  // namespace graphgen
