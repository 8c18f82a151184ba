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

/// The same as put_decimal_before() for `value` in 0..99999, as every label
/// is, in one table lookup instead of a loop. Writes the 8 bytes before
/// `end` whatever the number's length: the caller leaves room for them, and
/// only what lies from the returned start on is the number.
char* put_label_before(char* end, std::uint32_t value) {
  std::uint32_t size = 0;
  const std::uint64_t digits = label_detail::digits_of(value, size);
  // The digits moved to the top bytes, so that they end at `end`.
  label_detail::store_bytes(end - 8, digits << (8u * (8u - size)));
  return end - size;
}

constexpr bool is_label_sized(std::int32_t value) {
  return value >= 0 && value < 100000;
}

}  // namespace

LabelDigits::LabelDigits(const std::int16_t* x, std::string_view line_end)
    : x_(x),
      end_bytes_(label_detail::bytes_of(line_end)),
      end_size_(static_cast<std::uint32_t>(line_end.size())) {}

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
  const std::uint64_t end_bytes = label_detail::bytes_of(line_end);
  const auto end_size = static_cast<std::uint32_t>(line_end.size());
  for (std::int32_t position = 1; position <= n; ++position) {
    std::uint32_t size = 0;
    const std::uint64_t digits =
        label_detail::digits_of(static_cast<std::uint32_t>(x[position]), size);
    label_detail::store_bytes(
        first_[static_cast<std::size_t>(position)].bytes.data(),
        digits | std::uint64_t{' '} << (8u * size) | std::uint64_t{size + 1u} << 56);
    label_detail::store_bytes(
        second_[static_cast<std::size_t>(position)].bytes.data(),
        digits | end_bytes << (8u * size) | std::uint64_t{size + end_size} << 56);
  }
}

}  // namespace graphgen
