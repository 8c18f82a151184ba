#ifndef GRAPHGEN_BENCH_PLAIN_RUN_H_
#define GRAPHGEN_BENCH_PLAIN_RUN_H_

// The run written the plain way, for the reference programs: the library's
// phases for the tables, then one loop over the groups that hands every
// line's two numbers to the reference's own writer.

#include <cstdint>

#include "generator/group_cut_points.h"
#include "generator/hidden_labelling.h"
#include "generator/run.h"
#include "random_source/random_source.h"

namespace graphgen::bench {

/// Calls `line(first, second)` for the header line "n m" and then for every
/// edge line of the case n m k with the default seed. Checks nothing: the
/// benchmark inputs all leave room for every cut point.
template <typename Line>
void plain_run(std::int32_t n, std::int32_t m, std::int32_t k, Line line) {
  static Tables t;
  srand(kSeed);
  line(n, m);
  fill_labels(n, t);
  shuffle_labels(n, t);
  (void)draw_vertex_cuts(n, k, t);
  draw_edge_cuts(m, k, t);
  for (std::int32_t i = 1; i <= k; ++i) {
    const std::int32_t first = t.c[at(i - 1)];
    const std::int16_t bound = low16(t.c[at(i)] - first);
    for (std::int32_t k1 = 0; k1 < t.d[at(i)] - t.d[at(i - 1)];) {
      const std::int32_t a = first + random(bound) + 1;
      const std::int32_t b = first + random(bound) + 1;
      if (a != b) {
        ++k1;
        line(t.x[at(a)], t.x[at(b)]);
      }
    }
  }
}

}  // namespace graphgen::bench

#endif  // GRAPHGEN_BENCH_PLAIN_RUN_H_
