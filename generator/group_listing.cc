/*
 * Turns the cut positions in c into slices of x, sorts a copy of each slice and sends it to the
 * sink as one line of text, stopping at the first failed write.
 */
#include "generator/group_listing.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <vector>

#include "generator/line_sink.h"
#include "generator/outcome.h"
#include "generator/output_format.h"

namespace graphgen {

std::vector<std::int16_t> group_labels(std::int32_t i, const Tables& tables) {
  // The end pointer is one past c[i]: with c = {0, 5, 11, 20}, group 2 copies x[6] to x[11], six
  // labels.
  std::vector<std::int16_t> labels(tables.x.data() + at(tables.c[at(i - 1)] + 1),
                                   tables.x.data() + at(tables.c[at(i)]) + 1);
  std::sort(labels.begin(), labels.end());
  return labels;
}

Outcome write_groups(std::int32_t k, const Tables& tables, LineSink& out) {
  // Every label 1..n once, with a space or a line end after it.
  if (k >= 1) {
    // A 16-bit label takes at most six characters, sign included, plus its separator; the max
    // keeps a negative c[k] from wrapping to a huge unsigned size.
    out.expect(7 * static_cast<std::uint64_t>(std::max(tables.c[at(k)], 0)) + 2);
  }
  std::string line;
  for (std::int32_t i = 1; i <= k; ++i) {
    line.clear();
    for (const std::int16_t label : group_labels(i, tables)) {
      std::array<char, 8> digits{};
      const auto [last, error] = std::to_chars(digits.data(), digits.data() + digits.size(), label);
      (void)error;  // a 16-bit value always fits
      if (!line.empty()) {
        line += ' ';
      }
      line.append(digits.data(), last);
    }
    line += '\n';
    if (!out.write_line(line)) {
      return Outcome::io_error(out.error_message());
    }
  }
  return out.flush() ? Outcome::success() : Outcome::io_error(out.error_message());
}

}  // namespace graphgen
