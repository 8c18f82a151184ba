#include "generator/group_cut_points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "generator/hidden_labelling.h"
#include "random_source/random_source.h"

namespace graphgen {
namespace {

// The rule the cut points follow, written out plainly: the model that the
// bitmap of VertexCuts is held to.

/// Whether a drawn vertex cut point lies too close to an earlier one:
/// within kCutExclusion of it, bounds included.
constexpr bool cuts_conflict(std::int32_t earlier, std::int32_t drawn) {
  return earlier - kCutExclusion <= drawn && drawn <= earlier + kCutExclusion;
}

/// The smallest value in 3..n-4 at distance 4 or more from every entry of
/// `sorted_cuts[0..count-1]` (in increasing order), or 0 when there is none.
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

class CutPointsTest : public testing::Test {
 protected:
  /// Puts the stream where the cut-point phase finds it in a run with this n.
  void label(std::int32_t n) {
    srand(kSeed);
    fill_labels(n, tables_);
    shuffle_labels(n, tables_);
  }
  std::vector<std::int32_t> c(std::int32_t k) const {
    return {tables_.c.begin(), tables_.c.begin() + k + 1};
  }
  std::vector<std::int32_t> d(std::int32_t k) const {
    return {tables_.d.begin(), tables_.d.begin() + k + 1};
  }
  Tables tables_{};
};

TEST_F(CutPointsTest, TwentyTenThree) {
  label(20);
  ASSERT_EQ(draw_vertex_cuts(20, 3, tables_), 0);
  EXPECT_EQ(c(3), (std::vector<std::int32_t>{0, 5, 11, 20}));
  draw_edge_cuts(10, 3, tables_);
  EXPECT_EQ(d(3), (std::vector<std::int32_t>{0, 3, 7, 10}));
}

TEST_F(CutPointsTest, SmallestRangesLeaveOneChoice) {
  // n = 7: random(1) + 3 is always 3. m = 3: random(1) + 2 is always 2.
  label(7);
  ASSERT_EQ(draw_vertex_cuts(7, 2, tables_), 0);
  EXPECT_EQ(c(2), (std::vector<std::int32_t>{0, 3, 7}));
  draw_edge_cuts(3, 2, tables_);
  EXPECT_EQ(d(2), (std::vector<std::int32_t>{0, 2, 3}));
}

TEST_F(CutPointsTest, BoundsBelowOneStillGiveThree) {
  // n = 5 and 6 pass the bounds -1 and 0, for which random() returns 0.
  for (std::int32_t n : {5, 6}) {
    label(n);
    ASSERT_EQ(draw_vertex_cuts(n, 2, tables_), 0);
    EXPECT_EQ(c(2), (std::vector<std::int32_t>{0, 3, n}));
  }
}

TEST_F(CutPointsTest, NoGroupsOrOneGroupDrawsNothing) {
  for (std::int32_t k : {0, 1}) {
    srand(kSeed);
    const std::int16_t first = rand();
    srand(kSeed);
    ASSERT_EQ(draw_vertex_cuts(20, k, tables_), 0);
    draw_edge_cuts(10, k, tables_);
    EXPECT_EQ(rand(), first) << "k = " << k;
  }
  // The two writes of each pair land on the same entry: the second one stays.
  EXPECT_EQ(tables_.c[0], 0);
  (void)draw_vertex_cuts(20, 0, tables_);
  draw_edge_cuts(10, 0, tables_);
  EXPECT_EQ(tables_.c[0], 20);
  EXPECT_EQ(tables_.d[0], 10);
}

TEST_F(CutPointsTest, ManyGroupsMeetTheInvariants) {
  label(30000);
  ASSERT_EQ(draw_vertex_cuts(30000, 200, tables_), 0);
  draw_edge_cuts(201, 200, tables_);
  for (std::int32_t i = 1; i <= 199; ++i) {
    const std::size_t entry = at(i);
    EXPECT_GE(tables_.c[entry], 3);
    EXPECT_LE(tables_.c[entry], 30000 - 4);
    EXPECT_GE(tables_.c[entry + 1] - tables_.c[entry], 4);
    // 199 distinct values in 2..200: exactly d[i] = i + 1.
    EXPECT_EQ(tables_.d[entry], i + 1);
  }
  EXPECT_EQ(tables_.c[200], 30000);
  EXPECT_EQ(tables_.d[200], 201);
}

TEST(CutConflict, DistanceThreeConflictsDistanceFourDoesNot) {
  EXPECT_TRUE(cuts_conflict(10, 10));
  EXPECT_TRUE(cuts_conflict(10, 13));
  EXPECT_TRUE(cuts_conflict(10, 7));
  EXPECT_FALSE(cuts_conflict(10, 14));
  EXPECT_FALSE(cuts_conflict(10, 6));
}

struct Room {
  std::vector<std::int32_t> sorted_cuts;
  std::int32_t n;
  std::int32_t first_free;
};

void PrintTo(const Room& r, std::ostream* os) {
  *os << "n " << r.n << ", cuts " << testing::PrintToString(r.sorted_cuts);
}

class RoomTest : public testing::TestWithParam<Room> {};

TEST_P(RoomTest, FindsTheSmallestAllowedValue) {
  const Room& r = GetParam();
  EXPECT_EQ(
      first_free_cut(r.sorted_cuts.data(), static_cast<std::int32_t>(r.sorted_cuts.size()), r.n),
      r.first_free);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoomTest,
    testing::Values(Room{{}, 7, 3}, Room{{10}, 20, 3}, Room{{3}, 14, 7},
                    // A cut at 5 in 3..7 shuts out everything: n = 11, k = 3 can get stuck.
                    Room{{5}, 11, 0}, Room{{4}, 11, 0}, Room{{3}, 11, 7}, Room{{7}, 11, 3},
                    // 7 is 4 from both 3 and 11: allowed on both sides.
                    Room{{3, 11}, 18, 7}, Room{{3, 10}, 17, 0}, Room{{3, 10}, 18, 14},
                    Room{{3, 7, 11}, 18, 0}, Room{{3, 7, 11}, 19, 15}));

// VertexCuts keeps a bitmap of the values shut out and counts the free ones
// only once the room may be full; the model draws with random() and checks
// each value against every cut so far. Both must draw the same cut points
// and stop at the same one, with the stream left in the same place.
TEST(VertexCutsAgainstTheModel, DrawTheSameCutsAndStopAtTheSameOne) {
  for (const std::int32_t n : {5, 7, 11, 14, 39, 40, 63, 200, 799, 950, 1000, 30000}) {
    for (std::uint32_t state = 0; state < 200; ++state) {
      SCOPED_TRACE(testing::Message() << "n " << n << ", state " << state);
      seed_stream(state);
      std::vector<std::int32_t> drawn;
      std::vector<std::int32_t> sorted;
      for (std::int32_t i = 1; i < kMaxK; ++i) {
        if (i > 1 &&
            first_free_cut(sorted.data(), static_cast<std::int32_t>(sorted.size()), n) == 0) {
          break;
        }
        std::int32_t value = 0;
        do {
          value = static_cast<std::int16_t>(random(low16(n - 6)) + 3);
        } while (std::any_of(sorted.begin(), sorted.end(),
                             [value](std::int32_t cut) { return cuts_conflict(cut, value); }));
        drawn.push_back(value);
        sorted.insert(std::upper_bound(sorted.begin(), sorted.end(), value), value);
      }
      const std::uint32_t model_end = stream_state();
      seed_stream(state);
      VertexCuts cuts(n);
      std::vector<std::int32_t> made;
      while (cuts.next()) {
        made.push_back(cuts.last());
        ASSERT_EQ(cuts.smallest(), *std::min_element(made.begin(), made.end()));
      }
      EXPECT_EQ(made, drawn);
      EXPECT_EQ(stream_state(), model_end);
    }
  }
}

}  // namespace
}  // namespace graphgen
