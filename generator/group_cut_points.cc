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

/// Whether entry i of `table` conflicts with one of entries 1..i-1, tested in
/// increasing order; the test has no side effects, so stopping at the first
/// conflict changes nothing.
template <typename Conflict>
bool conflicts_with_earlier(const CutTable& table, std::int32_t i, Conflict conflict) {
  const std::int32_t value = table[at(i)];
  return std::any_of(table.begin() + 1, table.begin() + i,
                     [&](std::int32_t earlier) { return conflict(earlier, value); });
}

bool near_earlier_cut(const Tables& tables, std::int32_t i) {
  return conflicts_with_earlier(tables.c, i, cuts_conflict);
}

bool equal_to_earlier_cut(const Tables& tables, std::int32_t i) {
  return conflicts_with_earlier(
      tables.d, i, [](std::int32_t earlier, std::int32_t value) { return earlier == value; });
}

/// Inserts `value` into sorted[0..count-1], keeping it in increasing order.
void insert_sorted(std::array<std::int32_t, kMaxK>& sorted, std::int32_t count,
                   std::int32_t value) {
  const auto end = sorted.begin() + count;
  const auto pos = std::upper_bound(sorted.begin(), end, value);
  std::copy_backward(pos, end, end + 1);
  *pos = value;
}

/// Sorts table[1..k] in increasing order; entry 0 is left alone.
void sort_cuts(CutTable& table, std::int32_t k) {
  // The drawn entries are pairwise distinct and entry k is above them all, so
  // every ascending sort of entries 1..k gives the same table.
  if (k >= 2) {
    std::sort(table.begin() + 1, table.begin() + k + 1);
  }
}

}  // namespace

std::int32_t first_free_cut(const std::int32_t* sorted_cuts, std::int32_t count, std::int32_t n) {
  const std::int32_t distance = kCutExclusion + 1;
  std::int32_t candidate = 3;
  for (std::int32_t j = 0; j < count && candidate <= n - 4; ++j) {
    const std::int32_t cut = sorted_cuts[j];
    if (candidate <= cut - distance) {
      break;
    }
    if (candidate < cut + distance) {
      candidate = cut + distance;
    }
  }
  return candidate <= n - 4 ? candidate : 0;
}

std::int32_t draw_vertex_cuts(std::int32_t n, std::int32_t k, Tables& tables) {
  tables.c[0] = 0;
  tables.c[at(k)] = n;
  // The accepted cut points in increasing order, to tell before each draw
  // whether any value can still pass; without room the draws would never end.
  // The first cut point has nothing to conflict with and always passes.
  std::array<std::int32_t, kMaxK> accepted{};
  for (std::int32_t i = 1; i <= k - 1; ++i) {
    if (i > 1 && first_free_cut(accepted.data(), i - 1, n) == 0) {
      return i;
    }
    do {
      tables.c[at(i)] = draw(n - 6, 3);
    } while (near_earlier_cut(tables, i));
    insert_sorted(accepted, i - 1, tables.c[at(i)]);
  }
  sort_cuts(tables.c, k);
  return 0;
}

void draw_edge_cuts(std::int32_t m, std::int32_t k, Tables& tables) {
  tables.d[0] = 0;
  tables.d[at(k)] = m;
  for (std::int32_t i = 1; i <= k - 1; ++i) {
    do {
      tables.d[at(i)] = draw(m - 2, 2);
    } while (equal_to_earlier_cut(tables, i));
  }
  sort_cuts(tables.d, k);
}

}  // namespace graphgen
