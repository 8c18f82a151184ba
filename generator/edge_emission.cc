#include "generator/edge_emission.h"

#include <cstddef>

#include "generator/output_format.h"
#include "random_source/random_source.h"

namespace graphgen {

namespace {

/// Writes the edges of one group: positions first+1..first+n1, quota m1.
bool emit_group(std::int32_t first, std::int32_t n1, std::int32_t m1, const Tables& tables,
                LineSink& out) {
  const std::int16_t bound = low16(n1);
  std::int32_t k1 = 0;  // edge lines written so far for this group
  while (k1 < m1) {
    // Each position is formed in 32 bits, the draw widened before the sums.
    const std::int32_t a = first + std::int32_t{random(bound)} + 1;
    const std::int32_t b = first + std::int32_t{random(bound)} + 1;
    if (a == b) {
      continue;
    }
    ++k1;
    if (!out.write_line(Line(tables.x[at(a)], tables.x[at(b)]).view())) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool emit_edges(std::int32_t k, const Tables& tables, LineSink& out) {
  for (std::int32_t i = 1; i <= k; ++i) {
    const std::int32_t n1 = tables.c[at(i)] - tables.c[at(i - 1)];  // group's vertex count
    const std::int32_t m1 = tables.d[at(i)] - tables.d[at(i - 1)];  // group's edge quota
    if (!emit_group(tables.c[at(i - 1)], n1, m1, tables, out)) {
      return false;
    }
  }
  return true;
}

}  // namespace graphgen
