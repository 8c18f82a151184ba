#ifndef GRAPHGEN_GENERATOR_GROUP_CUT_POINTS_H_
#define GRAPHGEN_GENERATOR_GROUP_CUT_POINTS_H_

#include <algorithm>
#include <array>
#include <cstdint>

#include "generator/run.h"

namespace graphgen {

/// Vertex cut points closer than this to an earlier one are drawn again, so
/// accepted cut points lie at least kCutExclusion + 1 apart.
inline constexpr std::int32_t kCutExclusion = 3;

/// Sets c[0] = 0 and c[k] = n, in that order, then draws c[1..k-1] in 3..n-4,
/// each at least 4 from the earlier ones, and sorts c[1..k]. Requires
/// 0 <= k <= 200; with k = 0 the second write leaves c[0] = n.
///
/// Before each cut point after the first it checks that some value is still
/// allowed; if none is, it stops there without drawing and returns the number
/// of that cut point (2..k-1). Returns 0 when all were drawn. The first cut
/// point has nothing to conflict with and always passes, whatever n is.
[[nodiscard]] std::int32_t draw_vertex_cuts(std::int32_t n, std::int32_t k, Tables& tables);

/// Draws vertex cut points one at a time, as draw_vertex_cuts() draws them,
/// for a caller that tries k = 2, 3, ... with one labelling: after the i-th
/// next(), the stream stands where draw_vertex_cuts(n, i + 1) leaves it, and
/// its cut points are the first i drawn.
class VertexCuts {
 public:
  /// For n vertices; the stream where the first cut point is drawn.
  explicit VertexCuts(std::int32_t n);
  /// Draws the next cut point; false, with no draw, when no value is left
  /// for it (draw_vertex_cuts() refuses every larger k then), or when
  /// kMaxK - 1 are drawn.
  bool next();
  /// The cut point next() drew last.
  std::int32_t last() const { return last_; }
  /// The smallest cut point drawn: where group 1 ends.
  std::int32_t smallest() const { return smallest_; }

 private:
  /// Whether `value` lies within kCutExclusion of a cut point drawn.
  bool is_shut(std::int32_t value) const {
    return (shut_[at(value) / 64u] >> (at(value) % 64u) & 1u) != 0;
  }

  /// Shuts out the values from..to, at most 64 of them, and counts them off
  /// free_.
  void shut_out(std::int32_t from, std::int32_t to);
  /// Counts free_ exactly, from the bits.
  void count_free();

  std::int32_t n_;
  // The values of 3..n-4 that no cut point shuts out: exact once counted_,
  // before that at most that many.
  std::int32_t free_;
  bool counted_ = false;
  std::int32_t count_ = 0;
  std::int32_t last_ = 0;
  std::int32_t smallest_ = 0;
  // A bit for each value shut out; the constructor clears the words up to n.
  std::array<std::uint64_t, kMaxN / 64 + 1> shut_;
};

/// Sets d[0] = 0 and d[k] = m, then draws d[1..k-1] as draw_edge_cuts()
/// does, and leaves them in the order drawn.
void draw_edge_cut_points(std::int32_t m, std::int32_t k, Tables& tables);

/// Sets d[0] = 0 and d[k] = m, then draws d[1..k-1] in 2..m-1, pairwise
/// distinct, and sorts d[1..k]. Requires 0 <= k <= 200, and m >= k + 1 when
/// k >= 2, which leaves room for every draw.
void draw_edge_cuts(std::int32_t m, std::int32_t k, Tables& tables);

}  // namespace graphgen

#endif  // GRAPHGEN_GENERATOR_GROUP_CUT_POINTS_H_
