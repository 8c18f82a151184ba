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
/// where it starts. A test holds it to std::to_chars over a wide range of
/// values.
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

LabelDigits::LabelDigits(const std::int16_t* x, std::string_view line_end)
    : x_(x),
      end_bytes_(label_detail::bytes_of(line_end)),
      end_size_(static_cast<std::uint32_t>(line_end.size())) {}

Line::Line(std::int32_t first, std::int32_t second) {
  // The buffer holds the longest line, "-2147483648 -2147483648\n".
  char* out = bytes_.data() + bytes_.size();
  *--out = '\n';
  // Edge lines are made by LabelText or LabelDigits; this makes the header,
  // once a run, so a plain loop serves.
  out = put_decimal_before(out, second);
  *--out = ' ';
  out = put_decimal_before(out, first);
  start_ = static_cast<std::size_t>(out - bytes_.data());
}

void LabelText::prepare(std::int32_t n, const std::int16_t* x, std::string_view line_end) {
  // Once for every vertex of a case that earns the table: two stores each.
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
