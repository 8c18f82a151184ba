#include "generator/hidden_labelling.h"

#include <cstddef>

#include "random_source/random_source.h"

namespace graphgen {

void fill_labels(std::int32_t n, Tables& tables) {
  for (std::int32_t i = 1; i <= n; ++i) {
    tables.x[at(i)] = static_cast<std::int16_t>(i);
  }
}

void shuffle_labels(std::int32_t n, Tables& tables) {
  const std::int16_t bound = low16(n);
  const std::size_t last = at(n);
  for (std::int32_t i = 1; i <= kLabelSwaps; ++i) {
    // The position is formed in 16 bits and widened with its sign; for
    // 1 <= n <= 30000 it lies in 1..n.
    const std::int32_t j = static_cast<std::int16_t>(random(bound) + 1);
    const std::size_t drawn = at(j);
    const std::int16_t w = tables.x[drawn];
    tables.x[drawn] = tables.x[last];
    tables.x[last] = w;
  }
}

}  // namespace graphgen
