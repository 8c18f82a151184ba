#include "generator/output_format.h"

namespace graphgen {

namespace {

/// Writes `value` in decimal at `out` and returns the position after it.
char* put_decimal(std::int32_t value, char* out) {
  // Work on the magnitude in unsigned arithmetic so that INT32_MIN needs no
  // special case: 0 - 0x80000000 wraps to 0x80000000.
  std::uint32_t magnitude = static_cast<std::uint32_t>(value);
  if (value < 0) {
    *out++ = '-';
    magnitude = 0u - magnitude;
  }
  std::array<char, 10> reversed{};
  std::size_t count = 0;
  do {
    reversed[count++] = static_cast<char>('0' + magnitude % 10u);
    magnitude /= 10u;
  } while (magnitude != 0u);
  while (count > 0) {
    *out++ = reversed[--count];
  }
  return out;
}

}  // namespace

bool StringSink::write_line(std::string_view line) {
  if (lines_ >= max_lines_) {
    return false;
  }
  text_.append(line);
  ++lines_;
  return true;
}

Line::Line(std::int32_t first, std::int32_t second) {
  char* const begin = bytes_.data();
  char* out = put_decimal(first, begin);
  *out++ = ' ';
  out = put_decimal(second, out);
  *out++ = '\n';
  size_ = static_cast<std::size_t>(out - begin);
}

}  // namespace graphgen
