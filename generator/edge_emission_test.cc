#include "generator/edge_emission.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>

#include "generator/hidden_labelling.h"
#include "generator/line_sink.h"
#include "generator/output_format.h"
#include "random_source/random_source.h"
#include "tests/support/test_support.h"

namespace graphgen {
namespace {

class EdgeEmissionTest : public testing::Test {
 protected:
  /// Identity labels over n positions, split by the given cut tables.
  void set_up(std::int32_t n, std::initializer_list<std::int32_t> c,
              std::initializer_list<std::int32_t> d) {
    fill_labels(n, tables_);
    std::copy(c.begin(), c.end(), tables_.c.begin());
    std::copy(d.begin(), d.end(), tables_.d.begin());
  }
  Tables tables_{};
};

TEST_F(EdgeEmissionTest, PairsDrawnFromTheGroupInOrder) {
  // After srand(kSeed), random(20) gives 3 16 6 13 17: the first two pairs of a
  // 20-vertex group are positions (4, 17) and (7, 14).
  set_up(20, {0, 20}, {0, 2});
  srand(kSeed);
  StringSink out;
  ASSERT_TRUE(emit_edges(1, tables_, out));
  EXPECT_EQ(out.text(), "4 17\n7 14\n");
}

struct Form {
  const char* name;
  std::int32_t m;  // 2 lines, or 80: four a vertex, where the labels are made into a table first
  bool in_blocks;
  std::string_view line_end;
};

void PrintTo(const Form& form, std::ostream* os) {
  *os << form.name;
}

class EdgeEmissionFormTest : public EdgeEmissionTest, public testing::WithParamInterface<Form> {};

TEST_P(EdgeEmissionFormTest, FirstPairsAreTheSameLinesInEveryForm) {
  // As above: the first two pairs of a 20-vertex group are (4, 17) and (7, 14).
  set_up(20, {0, 20}, {0, GetParam().m});
  srand(kSeed);
  StringSink out;
  out.set_line_end(GetParam().line_end);
  if (GetParam().in_blocks) {
    out.gather_in_blocks();
  }
  ASSERT_TRUE(emit_edges(1, tables_, out));
  const std::string end(GetParam().line_end);
  EXPECT_EQ(out.lines(), static_cast<std::size_t>(GetParam().m));
  EXPECT_EQ(out.text().substr(0, 8 + 2 * end.size()), "4 17" + end + "7 14" + end);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, EdgeEmissionFormTest,
    testing::Values(Form{"few_lines", 2, false, kLf}, Form{"few_in_blocks", 2, true, kLf},
                    Form{"few_in_blocks_crlf", 2, true, kCrLf}, Form{"few_crlf", 2, false, kCrLf},
                    Form{"many_lines", 80, false, kLf}, Form{"many_in_blocks", 80, true, kLf},
                    Form{"many_in_blocks_crlf", 80, true, kCrLf},
                    Form{"many_crlf", 80, false, kCrLf}),
    [](const testing::TestParamInfo<Form>& info) { return std::string(info.param.name); });

TEST_F(EdgeEmissionTest, EmptyOrNegativeQuotaWritesAndDrawsNothing) {
  set_up(8, {0, 4, 8}, {0, 0, -1});
  srand(kSeed);
  StringSink out;
  ASSERT_TRUE(emit_edges(2, tables_, out));
  EXPECT_EQ(out.lines(), 0u);
  EXPECT_EQ(rand(), 5521);  // still the first value of the stream
}

TEST_F(EdgeEmissionTest, EveryEdgeStaysInsideItsGroup) {
  set_up(11, {0, 3, 7, 11}, {0, 50, 51, 100});
  srand(kSeed);
  StringSink out;
  ASSERT_TRUE(emit_edges(3, tables_, out));
  ASSERT_EQ(out.lines(), 100u);
  int line = 0;
  for (std::size_t pos = 0; pos < out.text().size(); ++line) {
    const std::size_t end = out.text().find('\n', pos);
    int a = 0;
    int b = 0;
    ASSERT_EQ(std::sscanf(out.text().c_str() + pos, "%d %d", &a, &b), 2);
    pos = end + 1;
    const int group = line < 50 ? 0 : line < 51 ? 1 : 2;
    const int low = std::array<int, 3>{1, 4, 8}[static_cast<std::size_t>(group)];
    const int high = std::array<int, 3>{3, 7, 11}[static_cast<std::size_t>(group)];
    EXPECT_NE(a, b);
    EXPECT_TRUE(a >= low && a <= high && b >= low && b <= high) << a << ' ' << b;
  }
}

TEST_F(EdgeEmissionTest, StopsAtTheRefusedLineWithoutFurtherDraws) {
  // A run refused at its fourth line must leave the stream where a run that
  // writes exactly four lines leaves it.
  set_up(20, {0, 20}, {0, 4});
  srand(kSeed);
  StringSink full;
  ASSERT_TRUE(emit_edges(1, tables_, full));
  const std::int16_t after_four = rand();

  set_up(20, {0, 20}, {0, 1000});
  srand(kSeed);
  StringSink capped(3);
  EXPECT_FALSE(emit_edges(1, tables_, capped));
  EXPECT_EQ(capped.lines(), 3u);
  EXPECT_EQ(rand(), after_four);
}

}  // namespace
}  // namespace graphgen

#include "generator/edge_shuffle.h"
#include "generator/run.h"

namespace graphgen {
namespace {

/// The case of `params` and `seed` written, shuffled, and counted, with the
/// draws on the path that allow_vector_draws() leaves.
std::string made_every_way(const CaseParameters& params, std::uint32_t seed) {
  static Tables tables;
  std::string made;
  for (const bool shuffled : {false, true}) {
    StringSink out;
    out.gather_in_blocks();
    EXPECT_TRUE(prepare(params, tables, seed).ok());
    EXPECT_TRUE(write_case(params, tables, out, EdgeOrder{shuffled, seed}).ok());
    made += out.text();
  }
  EXPECT_TRUE(prepare(params, tables, seed).ok());
  return made + std::to_string(case_bytes(params, tables, kLf));
}

/// The AVX2 draws, where this processor has them, and the portable ones
/// make the same cases: quotas that end inside a round of eight pairs and
/// on its last, groups of two positions that draw many equal pairs, 200
/// groups, and the largest n.
TEST(VectorDraws, MakeTheCasesThePortableDrawsMake) {
  std::printf("the AVX2 draws are %s here\n", vector_draws_in_use() ? "in use" : "not in use");
  const std::pair<CaseParameters, std::uint32_t> cases[] = {{{20, 10, 3}, kDefaultState},
                                                            {{2, 1, 1}, 5},
                                                            {{2, 17, 1}, 9},
                                                            {{3, 16, 1}, 1},
                                                            {{10, 5, 1}, 2003},
                                                            {{30000, 32768, 200}, 7},
                                                            {{1000, 5000, 10}, 42},
                                                            {{30000, 100003, 1}, 3},
                                                            {{7, 3, 2}, 11}};
  for (const auto& [params, seed] : cases) {
    allow_vector_draws(true);
    const std::string vector = made_every_way(params, seed);
    allow_vector_draws(false);
    EXPECT_FALSE(vector_draws_in_use());
    const std::string portable = made_every_way(params, seed);
    // Where they part, not a diff of megabytes.
    const auto parted =
        std::mismatch(portable.begin(), portable.end(), vector.begin(), vector.end());
    EXPECT_TRUE(portable == vector)
        << spelled(params, "", " ", " ") << " part at byte " << (parted.first - portable.begin());
  }
  allow_vector_draws(true);
}

}  // namespace
}  // namespace graphgen
