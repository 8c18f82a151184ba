// Reference: the same run written the straightforward way, with iostreams and
// std::endl after every line. Its output is byte for byte graphgen's for
// accepted input; it checks nothing.

#include <cstdint>
#include <iomanip>
#include <iostream>

#include "generator/group_cut_points.h"
#include "generator/hidden_labelling.h"
#include "generator/run.h"
#include "random_source/random_source.h"

int main() {
  static graphgen::Tables t;
  std::int32_t n = 0;
  std::int32_t m = 0;
  std::int32_t k = 0;
  std::cin >> std::setbase(0) >> n >> m >> k;
  graphgen::srand(graphgen::kSeed);
  std::cout << n << ' ' << m << std::endl;
  graphgen::fill_labels(n, t);
  graphgen::shuffle_labels(n, t);
  // The benchmark inputs all leave room for every cut point.
  (void)graphgen::draw_vertex_cuts(n, k, t);
  graphgen::draw_edge_cuts(m, k, t);
  for (std::int32_t i = 1; i <= k; ++i) {
    const std::int32_t first = t.c[graphgen::at(i - 1)];
    const std::int16_t bound = graphgen::low16(t.c[graphgen::at(i)] - first);
    for (std::int32_t k1 = 0; k1 < t.d[graphgen::at(i)] - t.d[graphgen::at(i - 1)];) {
      const std::int32_t a = first + graphgen::random(bound) + 1;
      const std::int32_t b = first + graphgen::random(bound) + 1;
      if (a != b) {
        ++k1;
        std::cout << t.x[graphgen::at(a)] << ' ' << t.x[graphgen::at(b)] << std::endl;
      }
    }
  }
  return 0;
}
