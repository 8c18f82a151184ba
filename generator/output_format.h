#ifndef GRAPHGEN_GENERATOR_OUTPUT_FORMAT_H_
#define GRAPHGEN_GENERATOR_OUTPUT_FORMAT_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "generator/ports.h"

namespace graphgen {

/// One formatted line: two decimal numbers, one space, a newline.
class Line {
 public:
  /// Formats "first second\n" in plain decimal: "-" before negative values,
  /// no "+", no leading zeros.
  Line(std::int32_t first, std::int32_t second);
  std::string_view view() const { return {bytes_.data() + start_, bytes_.size() - start_}; }

 private:
  // Longest line: "-2147483648 -2147483648\n".
  // The line is formatted backwards and ends at the end of the buffer.
  std::array<char, 24> bytes_;
  std::size_t start_ = 0;
};

}  // namespace graphgen

#endif  // GRAPHGEN_GENERATOR_OUTPUT_FORMAT_H_
