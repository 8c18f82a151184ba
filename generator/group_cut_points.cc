#include "generator/group_cut_points.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "random_source/random_source.h"

namespace graphgen {

namespace {

/// The drawn value random(bound) + offset, formed in 16 bits and widened with
/// its sign.
std::int32_t draw(std::int32_t bound, std::int16_t offset) {
  return static_cast<std::int16_t>(random(low16(bound)) + offset);
}

/// Sorts table[1..k] in increasing order; entry 0 is left alone.
void sort_cuts(CutTable& table, std::int32_t k) {
  // The drawn entries are pairwise distinct and entry k is above them all, so
  // every ascending sort of entries 1..k gives the same table.
  if (k >= 2) {
    std::sort(table.begin() + 1, table.begin() + k + 1);
  }
}

/// The number of bits set in `bits`, without C++20's <bit>.
std::int32_t bits_set(std::uint64_t bits) {
  bits -= (bits >> 1) & 0x5555555555555555u;
  bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<std::int32_t>((bits * 0x0101010101010101u) >> 56);
}

}  // namespace

VertexCuts::VertexCuts(std::int32_t n) : n_(n), free_(std::max(n - 6, 0)) {
  // Only the words that values up to n use: a run that tries many seeds
  // makes one of these for each.
  std::fill_n(shut_.begin(), at(std::max(n, 0)) / 64u + 1u, std::uint64_t{0});
}

void VertexCuts::shut_out(std::int32_t from, std::int32_t to) {
  if (from > to) {
    return;  // n < 7: no value to shut
  }
  for (std::size_t word = at(from) / 64u; word <= at(to) / 64u; ++word) {
    const std::size_t low = std::max(at(from), word * 64u) % 64u;
    const std::size_t high = std::min(at(to), word * 64u + 63u) % 64u;
    const std::uint64_t mask = (~std::uint64_t{0} >> (63u - high)) & (~std::uint64_t{0} << low);
    if (counted_) {
      free_ -= bits_set(mask & ~shut_[word]);
    }
    shut_[word] |= mask;
  }
  if (!counted_) {
    free_ -= to - from + 1;  // as if none of them was shut before
  }
}

void VertexCuts::count_free() {
  std::int32_t shut = 0;
  for (std::size_t word = 0; word <= at(n_) / 64u; ++word) {
    shut += bits_set(shut_[word]);
  }
  free_ = std::max(n_ - 6, 0) - shut;
  counted_ = true;
}

bool VertexCuts::next() {
  // The accepted cut points tell before each draw whether any value can
  // still pass; without room the draws would never end. The first cut point
  // has nothing to conflict with and always passes. Until the room may be
  // full, free_ is only a bound from below: counting each bit shut would
  // cost a seed's try more than its draws.
  if (count_ >= kMaxK - 1) {
    return false;
  }
  if (count_ > 0 && free_ <= 0) {
    if (!counted_) {
      count_free();
    }
    if (free_ == 0) {
      return false;
    }
  }
  // A value conflicts with an earlier cut point when it lies in one's
  // window: one bit a value tells it at once, which counts where the draws
  // are many, as near the end of the room. The stream's state stays in a
  // local while the draws repeat; each is draw(n - 6, 3).
  constexpr Jump kStep = jump(1);
  const std::int16_t bound = low16(n_ - 6);
  std::uint32_t state = stream_state();
  std::int32_t value = 0;
  do {
    state = state * kStep.multiplier + kStep.increment;
    value = static_cast<std::int16_t>(scaled(value_of(state), bound) + 3);
  } while (is_shut(value));
  seed_stream(state);
  shut_out(std::max(3, value - kCutExclusion), std::min(n_ - 4, value + kCutExclusion));
  last_ = value;
  smallest_ = count_ == 0 ? value : std::min(smallest_, value);
  ++count_;
  return true;
}

std::int32_t draw_vertex_cuts(std::int32_t n, std::int32_t k, Tables& tables) {
  tables.c[0] = 0;
  tables.c[at(k)] = n;
  VertexCuts cuts(n);
  for (std::int32_t i = 1; i <= k - 1; ++i) {
    if (!cuts.next()) {
      return i;
    }
    tables.c[at(i)] = cuts.last();
  }
  sort_cuts(tables.c, k);
  return 0;
}

void draw_edge_cut_points(std::int32_t m, std::int32_t k, Tables& tables) {
  tables.d[0] = 0;
  tables.d[at(k)] = m;
  // A draw equal to an earlier one is drawn again. Every draw is a 16-bit
  // value, so one bit for each tells it at once, where comparing with the
  // earlier ones would cost k*k for a search that tries every k. The bits
  // are cleared again one by one: clearing all 8 KiB would cost more than
  // the draws. (The stream is one for each thread: so is this.)
  thread_local std::array<std::uint64_t, 65536 / 64> drawn{};
  for (std::int32_t i = 1; i <= k - 1; ++i) {
    std::uint16_t bits = 0;
    do {
      tables.d[at(i)] = draw(m - 2, 2);
      bits = static_cast<std::uint16_t>(tables.d[at(i)]);
    } while ((drawn[bits / 64u] >> (bits % 64u) & 1u) != 0);
    drawn[bits / 64u] |= std::uint64_t{1} << (bits % 64u);
  }
  for (std::int32_t i = 1; i <= k - 1; ++i) {
    const auto bits = static_cast<std::uint16_t>(tables.d[at(i)]);
    drawn[bits / 64u] &= ~(std::uint64_t{1} << (bits % 64u));
  }
}

void draw_edge_cuts(std::int32_t m, std::int32_t k, Tables& tables) {
  draw_edge_cut_points(m, k, tables);
  sort_cuts(tables.d, k);
}

}  // namespace graphgen
