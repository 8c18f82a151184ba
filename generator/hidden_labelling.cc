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
  static_assert(kLabelSwaps % 2 == 0, "the swaps are drawn two at a time");
  const std::int16_t bound = low16(n);
  const std::size_t last = at(n);
  const auto swap_with_last = [&tables, bound, last](std::int16_t value) {
    // The position is formed in 16 bits and widened with its sign; for
    // 1 <= n <= 30000 it lies in 1..n.
    const std::size_t drawn = at(static_cast<std::int16_t>(scaled(value, bound) + 1));
    const std::int16_t w = tables.x[drawn];
    tables.x[drawn] = tables.x[last];
    tables.x[last] = w;
  };
  // Two draws at a time, each computed from the state before them, so that
  // the second does not wait for the first: the swaps are most of what a
  // small case costs besides starting the process.
  std::uint32_t state = stream_state();
  for (std::int32_t i = 1; i <= kLabelSwaps; i += 2) {
    std::int16_t first = 0;
    std::int16_t second = 0;
    rand_two(state, first, second);
    swap_with_last(first);
    swap_with_last(second);
  }
  seed_stream(state);
}

}  // namespace graphgen
