/*
 * Reseeds the process-wide stream, shuffles and checks the outcome: exact tables for small n, how
 * far the stream advanced, and that the largest table keeps every label.
 */
#include "generator/hidden_labelling.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "random_source/random_source.h"

namespace graphgen {
namespace {

std::vector<std::int16_t> shuffled(std::int32_t n) {
  static Tables tables;
  // Both the stream and the static table carry over from the previous call, so reseeding and
  // refilling make the result depend on n alone.
  srand(kSeed);
  fill_labels(n, tables);
  shuffle_labels(n, tables);
  return {tables.x.begin() + 1, tables.x.begin() + 1 + n};
}

TEST(HiddenLabelling, KnownTables) {
  EXPECT_EQ(shuffled(1), (std::vector<std::int16_t>{1}));
  EXPECT_EQ(shuffled(2), (std::vector<std::int16_t>{1, 2}));
  EXPECT_EQ(shuffled(3), (std::vector<std::int16_t>{3, 1, 2}));
  EXPECT_EQ(shuffled(5), (std::vector<std::int16_t>{2, 4, 5, 3, 1}));
  EXPECT_EQ(shuffled(20), (std::vector<std::int16_t>{19, 15, 10, 4,  3,  11, 16, 8,  2, 17,
                                                     20, 1,  18, 14, 12, 9,  7,  13, 6, 5}));
}

TEST(HiddenLabelling, DrawsExactlyTenThousandWhateverN) {
  srand(kSeed);
  for (int i = 0; i < 10000; ++i) {
    rand();
  }
  // This is draw 10001: a shuffle that took one draw more or fewer would leave a different
  // position in the stream.
  const std::int16_t next_value = rand();
  for (std::int32_t n : {1, 2, 7, 20, 30000}) {
    shuffled(n);
    EXPECT_EQ(rand(), next_value) << "n = " << n;
  }
}

TEST(HiddenLabelling, LargestTableStaysAPermutation) {
  const std::vector<std::int16_t> labels = shuffled(30000);
  // Indexed by label, with entry 0 unused; 30000 labels within 1..30000 and no repeat must include
  // each once.
  std::vector<bool> seen(30001, false);
  for (std::int16_t label : labels) {
    ASSERT_GE(label, 1);
    ASSERT_LE(label, 30000);
    ASSERT_FALSE(seen[static_cast<std::size_t>(label)]) << label;
    seen[static_cast<std::size_t>(label)] = true;
  }
}

}  // namespace
}  // namespace graphgen
