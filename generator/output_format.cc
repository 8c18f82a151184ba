#include "generator/output_format.h"

#include <charconv>

namespace graphgen {

Line::Line(std::int32_t first, std::int32_t second) {
  // The buffer holds the longest line, so neither conversion can run short.
  char* const begin = bytes_.data();
  char* const end = begin + bytes_.size();
  char* out = std::to_chars(begin, end, first).ptr;
  *out++ = ' ';
  out = std::to_chars(out, end, second).ptr;
  *out++ = '\n';
  size_ = static_cast<std::size_t>(out - begin);
}

}  // namespace graphgen
