#include "generator/output_format.h"

#include <cstring>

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

/// "0000" "0001" ... "9999": four digits per step, for the labels.
constexpr std::array<char, 40000> kDigitQuads = [] {
  std::array<char, 40000> quads{};
  for (std::size_t i = 0; i < 10000; ++i) {
    quads[4 * i] = static_cast<char>('0' + i / 1000);
    quads[4 * i + 1] = static_cast<char>('0' + i / 100 % 10);
    quads[4 * i + 2] = static_cast<char>('0' + i / 10 % 10);
    quads[4 * i + 3] = static_cast<char>('0' + i % 10);
  }
  return quads;
}();

/// The same as put_decimal_before() for `value` in 0..99999, as every label
/// is, in one table lookup instead of a loop. Writes the four bytes before
/// `end` even for a shorter number, and one more for five digits: the caller
/// leaves room for them, and only what lies from the returned start on is the
/// number.
char* put_label_before(char* end, std::uint32_t value) {
  std::uint32_t low = value;
  if (value >= 10000u) {
    const std::uint32_t high = value / 10000u;
    low = value - high * 10000u;
    *(end - 5) = static_cast<char>('0' + high);
  }
  std::memcpy(end - 4, kDigitQuads.data() + 4u * low, 4);
  const std::ptrdiff_t digits = value >= 10000u  ? 5
                                : value >= 1000u ? 4
                                : value >= 100u  ? 3
                                : value >= 10u   ? 2
                                                 : 1;
  return end - digits;
}

constexpr bool is_label_sized(std::int32_t value) {
  return value >= 0 && value < 100000;
}

}  // namespace

Line::Line(std::int32_t first, std::int32_t second) {
  // The buffer holds the longest line, "-2147483648 -2147483648\n".
  char* out = bytes_.data() + bytes_.size();
  *--out = '\n';
  if (is_label_sized(first) && is_label_sized(second)) {
    // An edge line: at most 12 bytes, with room before it for the stray
    // bytes that put_label_before() writes.
    out = put_label_before(out, static_cast<std::uint32_t>(second));
    *--out = ' ';
    out = put_label_before(out, static_cast<std::uint32_t>(first));
  } else {
    out = put_decimal_before(out, second);
    *--out = ' ';
    out = put_decimal_before(out, first);
  }
  start_ = static_cast<std::size_t>(out - bytes_.data());
}

void LabelText::prepare(std::int32_t n, const std::int16_t* x, std::string_view line_end) {
  // Once for every vertex of every run: kept to a few stores, since a small
  // case is mostly start-up.
  const char end_first = line_end.front();
  const char end_second = line_end.size() > 1 ? line_end[1] : '\0';
  const auto end_size = static_cast<char>(line_end.size());
  for (std::int32_t position = 1; position <= n; ++position) {
    Entry& first = first_[static_cast<std::size_t>(position)];
    Entry& second = second_[static_cast<std::size_t>(position)];
    char* const end = first.bytes.data() + 5;
    const char* start =
        put_label_before(end, static_cast<std::uint32_t>(x[static_cast<std::size_t>(position)]));
    const auto size = static_cast<std::size_t>(end - start);
    if (start != first.bytes.data()) {
      std::memmove(first.bytes.data(), start, size);
    }
    std::memcpy(second.bytes.data(), first.bytes.data(), 8);
    first.bytes[size] = ' ';
    first.bytes[7] = static_cast<char>(size + 1);
    second.bytes[size] = end_first;
    second.bytes[size + 1] = end_second;
    second.bytes[7] = static_cast<char>(static_cast<char>(size) + end_size);
  }
}

}  // namespace graphgen
