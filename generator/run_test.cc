#include "generator/run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "generator/input_format.h"
#include "generator/outcome.h"
#include "generator/output_format.h"
#include "random_source/random_source.h"
#include "tests/support/test_cases.h"
#include "tests/support/test_support.h"

namespace graphgen {
namespace {

struct Result {
  Outcome outcome;
  std::string text;
};

Tables tables;

Result run_on(const CaseParameters& params, std::size_t max_lines = StringSink::kUnlimited) {
  StringSink sink(max_lines);
  Outcome outcome = generate(params, sink, tables);
  return {std::move(outcome), sink.text()};
}

struct Golden {
  CaseParameters params;
  std::string_view output;
};

void PrintTo(const Golden& g, std::ostream* os) {
  PrintTo(g.params, os);
}

class GoldenTest : public testing::TestWithParam<Golden> {};

TEST_P(GoldenTest, WritesTheKnownCase) {
  const Result result = run_on(GetParam().params);
  EXPECT_EQ(result.outcome.status, ExitStatus::kSuccess) << result.outcome.message;
  EXPECT_EQ(result.outcome.message, "");
  EXPECT_EQ(result.text, GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(KnownCases, GoldenTest,
                         testing::Values(Golden{{20, 10, 3}, kTwentyTenThree},
                                         Golden{{10, 5, 1}, kTenFiveOne},
                                         // Group 1 is positions 1..3 and gets the same edge twice.
                                         Golden{{7, 3, 2}, "7 3\n1 4\n1 4\n5 3\n"},
                                         // Header only: no groups, or one group without edges.
                                         Golden{{20, 0, 0}, "20 0\n"}, Golden{{1, 0, 1}, "1 0\n"}));

TEST(Run, TablesForTwentyTenThree) {
  ASSERT_EQ(run_on({20, 10, 3}).outcome.status, ExitStatus::kSuccess);
  const std::vector<std::int16_t> labels(tables.x.begin() + 1, tables.x.begin() + 21);
  EXPECT_EQ(labels, (std::vector<std::int16_t>{19, 15, 10, 4,  3,  11, 16, 8,  2, 17,
                                               20, 1,  18, 14, 12, 9,  7,  13, 6, 5}));
  EXPECT_EQ(std::vector<std::int32_t>(tables.c.begin(), tables.c.begin() + 4),
            (std::vector<std::int32_t>{0, 5, 11, 20}));
  EXPECT_EQ(std::vector<std::int32_t>(tables.d.begin(), tables.d.begin() + 4),
            (std::vector<std::int32_t>{0, 3, 7, 10}));
}

TEST(Run, RejectedInputWritesNothing) {
  for (const CaseParameters params :
       {CaseParameters{20, 10, 250}, {0, 10, 3}, {20, 3, 3}, {5, 100, 0}, {12, 10, 3}}) {
    const Result result = run_on(params);
    EXPECT_EQ(result.outcome.status, ExitStatus::kRejected) << testing::PrintToString(params);
    EXPECT_EQ(result.text, "") << testing::PrintToString(params);
    EXPECT_NE(result.outcome.message, "") << testing::PrintToString(params);
  }
}

TEST(Run, BelowTheBoundTheDrawsDecide) {
  // With k = 3 the first vertex cut point is random(n - 6) + 3, drawn right
  // after the 10000 label swaps, from the 10001st value of the stream: 20591.
  // n = 13: 20591 * 7 / 32768 = 4.4, cut point 7; 3 stays free, the run goes on.
  // n = 12: 20591 * 6 / 32768 = 3.8, cut point 6; 3..8 all lie within 3 of it.
  const Result accepted = run_on({13, 10, 3});
  EXPECT_EQ(accepted.outcome.status, ExitStatus::kSuccess) << accepted.outcome.message;
  EXPECT_EQ(std::vector<std::int32_t>(tables.c.begin(), tables.c.begin() + 4),
            (std::vector<std::int32_t>{0, 3, 7, 13}));
  const Result rejected = run_on({12, 10, 3});
  EXPECT_EQ(rejected.outcome.status, ExitStatus::kRejected);
  EXPECT_EQ(rejected.text, "");
  EXPECT_EQ(rejected.outcome.message,
            "n is too small for 3 groups with seed 2003, read 12; about 67 % of seeds fit them "
            "('graphgen --fitting-seeds=0..1000 12 10 3' lists those that do), and n >= 14 fits "
            "them with every seed");
}

TEST(Run, RefusedLineStopsTheRunAsAWriteError) {
  const Result result = run_on({20, 10, 3}, 4);
  EXPECT_EQ(result.outcome.status, ExitStatus::kIoError);
  EXPECT_EQ(result.outcome.message, "line limit reached");
  EXPECT_EQ(result.text, kTwentyTenThree.substr(0, kTwentyTenThree.find("20 8\n")));
  EXPECT_EQ(run_on({20, 10, 3}, 0).text, "");
}

TEST(Run, ReusedScrambledTablesGiveTheSameCase) {
  // A case depends on its numbers alone, not on what the tables held or
  // where the stream stood before.
  for (const CaseParameters input :
       {CaseParameters{30000, 32768, 200}, {60, 300, 10}, {13, 10, 3}, {10, 5, 1}}) {
    const auto fresh = std::make_unique<Tables>();
    StringSink fresh_sink;
    ASSERT_EQ(generate(input, fresh_sink, *fresh).status, ExitStatus::kSuccess)
        << testing::PrintToString(input);
    tables.x.fill(-1);
    tables.c.fill(-7);
    tables.d.fill(12345);
    srand(-1);
    rand();
    const Result reused = run_on(input);
    EXPECT_TRUE(reused.text == fresh_sink.text()) << testing::PrintToString(input);
  }
}

TEST(Run, StartsTheStreamAtTheGivenState) {
  // "1 0 1" makes exactly the 10000 draws of the labelling and nothing else,
  // so the stream ends 10000 steps after the state the run started from.
  // 0x9591E8B0 and 4294967295 only differ from other states in their upper
  // 16 bits, which srand() would drop.
  for (const std::uint32_t state : {1u, kDefaultState, 0x9591E8B0u, 0x0000E8B0u, 4294967295u}) {
    StringSink sink;
    ASSERT_EQ(generate({1, 0, 1}, sink, tables, state).status, ExitStatus::kSuccess);
    const std::int16_t after_run = rand();
    seed_stream(state);
    for (int draw = 0; draw < 10000; ++draw) {
      rand();
    }
    EXPECT_EQ(after_run, rand()) << state;
  }
}

// ---- Properties over many accepted inputs ----

class PropertyTest : public testing::TestWithParam<CaseParameters> {};

void expect_cut_invariants(const CaseParameters& p) {
  ASSERT_EQ(tables.c[0], 0);
  ASSERT_EQ(tables.c[at(p.k)], p.n);
  ASSERT_EQ(tables.d[0], 0);
  ASSERT_EQ(tables.d[at(p.k)], p.m);
  if (p.k == 2 && p.n < 7) {
    // n = 5 or 6: the one cut point is always 3, leaving 2 or 3 positions.
    EXPECT_EQ(tables.c[1], 3);
  }
  for (std::int32_t i = 1; i < p.k; ++i) {
    const std::int32_t ci = tables.c[at(i)];
    if (p.n >= 7) {
      EXPECT_TRUE(ci >= 3 && ci <= p.n - 4) << "c[" << i << "] = " << ci;
      EXPECT_GE(tables.c[at(i + 1)] - ci, 4) << "c[" << i << "]";
    }
    EXPECT_GT(tables.c[at(i + 1)], ci) << "c[" << i << "]";
    const std::int32_t di = tables.d[at(i)];
    EXPECT_TRUE(di >= 2 && di <= p.m - 1) << "d[" << i << "] = " << di;
    EXPECT_GT(tables.d[at(i + 1)], di) << "d[" << i << "]";
  }
}

TEST_P(PropertyTest, WellFormedCase) {
  const CaseParameters p = GetParam();
  const Result result = run_on(p);
  if (result.outcome.status == ExitStatus::kRejected && p.n < 7 * p.k - 7) {
    // Below the bound a run may find no room; then it writes nothing.
    EXPECT_EQ(result.text, "");
    EXPECT_NE(result.outcome.message.find("fits them with every seed"), std::string::npos);
    return;
  }
  ASSERT_EQ(result.outcome.status, ExitStatus::kSuccess) << result.outcome.message;

  // Labels: a permutation of 1..n; position_of inverts it.
  std::vector<std::int32_t> position_of(static_cast<std::size_t>(p.n) + 1, 0);
  for (std::int32_t i = 1; i <= p.n; ++i) {
    const std::int16_t label = tables.x[static_cast<std::size_t>(i)];
    ASSERT_TRUE(label >= 1 && label <= p.n) << label;
    ASSERT_EQ(position_of[static_cast<std::size_t>(label)], 0) << "label twice: " << label;
    position_of[static_cast<std::size_t>(label)] = i;
  }
  expect_cut_invariants(p);

  const auto parsed = parse_lines(result.text);
  ASSERT_TRUE(parsed.has_value()) << "not lines of two numbers";
  const auto& lines = *parsed;
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(p.m) + 1);
  EXPECT_EQ(lines[0], std::make_pair(p.n, p.m));
  // Edge line e (0-based) belongs to the group i with d[i-1] <= e < d[i].
  std::int32_t group = 1;
  for (std::int32_t e = 0; e < p.m; ++e) {
    while (e >= tables.d[static_cast<std::size_t>(group)]) {
      ++group;
    }
    const auto [label_a, label_b] = lines[static_cast<std::size_t>(e) + 1];
    ASSERT_TRUE(label_a >= 1 && label_a <= p.n && label_b >= 1 && label_b <= p.n);
    const std::int32_t a = position_of[static_cast<std::size_t>(label_a)];
    const std::int32_t b = position_of[static_cast<std::size_t>(label_b)];
    const std::int32_t low = tables.c[static_cast<std::size_t>(group - 1)] + 1;
    const std::int32_t high = tables.c[static_cast<std::size_t>(group)];
    ASSERT_NE(a, b) << "loop at edge line " << e;
    ASSERT_TRUE(a >= low && a <= high && b >= low && b <= high)
        << "edge line " << e << " leaves group " << group;
  }
}

TEST_P(PropertyTest, InBlocksAndLineByLineTheSameBytes) {
  // A sink that gathers lines gets them written in its room, many at a
  // time; one that takes each line by itself, one call a line.
  const CaseParameters p = GetParam();
  StringSink by_line;
  StringSink in_blocks;
  in_blocks.gather_in_blocks();
  const Outcome line_outcome = generate(p, by_line, tables);
  const Outcome block_outcome = generate(p, in_blocks, tables);
  EXPECT_EQ(line_outcome.status, block_outcome.status);
  EXPECT_TRUE(by_line.text() == in_blocks.text());
  EXPECT_EQ(by_line.lines(), in_blocks.lines());
}

std::vector<CaseParameters> sweep() {
  std::vector<CaseParameters> cases = {{2, 1, 1},  {2, 5000, 1},       {3, 0, 1}, {30000, 40000, 1},
                                       {5, 3, 2},  {6, 32768, 2},      {7, 3, 2}, {30000, 3, 2},
                                       {14, 4, 3}, {30000, 32768, 200}};
  for (std::int32_t k : {2, 3, 4, 7, 10, 31, 64, 100, 150, 199, 200}) {
    for (std::int32_t n : {7 * k - 7, 7 * k + 13, 1000 + 37 * k, 30000}) {
      for (std::int32_t m : {k + 1, 2 * k + 5, 32768}) {
        if (n >= 5 && n <= 30000) {
          cases.push_back({n, m, k});
        }
      }
    }
    // Below the bound: some of these find room, some do not.
    if (k >= 3) {
      for (std::int32_t n : {4 * k - 1, 5 * k, 6 * k, 7 * k - 8}) {
        cases.push_back({n, k + 1, k});
      }
    }
  }
  // Some of the formulas meet; every case is kept once.
  std::vector<CaseParameters> unique;
  for (const CaseParameters& c : cases) {
    if (std::none_of(unique.begin(), unique.end(), [&](const CaseParameters& u) {
          return u.n == c.n && u.m == c.m && u.k == c.k;
        })) {
      unique.push_back(c);
    }
  }
  return unique;
}

INSTANTIATE_TEST_SUITE_P(Sweep, PropertyTest, testing::ValuesIn(sweep()),
                         [](const testing::TestParamInfo<CaseParameters>& info) {
                           return spelled(info.param, "n", "_m", "_k");
                         });

/// The first edge line of the case `params` with the stream at `state`, or
/// "" when it is refused or has none.
std::string first_edge_line(const CaseParameters& params, std::uint32_t state) {
  StringSink sink(2);  // the header and one edge line
  (void)generate(params, sink, tables, state);
  const std::string& text = sink.text();
  const std::size_t end = text.find('\n');
  return end == std::string::npos ? "" : text.substr(end + 1);
}

// The walk over k that identification relies on skips a k only when its
// case cannot start with the line: checked against making every k.
TEST(VisitCasesStartingWith, VisitsEveryKWhoseCaseStartsWithTheLineAndNoOther) {
  struct Row {
    std::int32_t n, m, k_of_line;  // the line is the first edge of k_of_line's case
    std::uint32_t state;
  };
  for (const Row& row : std::vector<Row>{{1000, 5000, 1, kDefaultState},
                                         {1000, 5000, 7, kDefaultState},
                                         {200, 300, 2, 7},
                                         {60, 40, 12, 12345},
                                         {20, 10, 3, kDefaultState},
                                         {20, 0, 0, kDefaultState}}) {
    SCOPED_TRACE(testing::Message() << row.n << " " << row.m << " " << row.k_of_line);
    const std::string line = first_edge_line({row.n, row.m, row.k_of_line}, row.state);
    std::int32_t first = 0;
    std::int32_t second = 0;
    if (row.m > 0) {
      ASSERT_FALSE(line.empty());
      first = std::stoi(line);
      second = std::stoi(line.substr(line.find(' ') + 1));
    }
    std::vector<std::int32_t> made;
    for (std::int32_t k = 0; k <= kMaxK; ++k) {
      const CaseParameters params{row.n, row.m, k};
      if (prepare(params, tables, row.state).ok() && first_edge_line(params, row.state) == line) {
        made.push_back(k);
      }
    }
    std::vector<std::int32_t> visited;
    EXPECT_FALSE(visit_cases_starting_with({row.n, row.m, -1}, row.state, first, second, tables,
                                           [&](const CaseParameters& prepared) {
                                             // Prepared: the tables make that case.
                                             StringSink sink;
                                             EXPECT_TRUE(write_case(prepared, tables, sink).ok());
                                             StringSink made_anew;
                                             static Tables apart;  // the walk's labelling stays
                                             (void)generate(prepared, made_anew, apart, row.state);
                                             EXPECT_EQ(sink.text(), made_anew.text());
                                             visited.push_back(prepared.k);
                                             return false;
                                           }));
    EXPECT_EQ(visited, made);
    EXPECT_NE(std::find(visited.begin(), visited.end(), row.k_of_line), visited.end());
  }
}

TEST(VisitCasesStartingWith, StopsAtTheVisitThatSaysSo) {
  std::vector<std::int32_t> visited;
  EXPECT_TRUE(visit_cases_starting_with({20, 0, 0}, kDefaultState, 0, 0, tables,
                                        [&](const CaseParameters& prepared) {
                                          visited.push_back(prepared.k);
                                          return true;
                                        }));
  EXPECT_EQ(visited, std::vector<std::int32_t>{0});
}

// --fit=next: the seeds 3 and 4 do not fit 12 10 3, and 5 does (its case is
// a locked one); for 19 10 5, 2147483647 does not, and the search goes on
// from 0.
TEST(PrepareFitting, TakesTheFirstSeedFromTheGivenUpThatFits) {
  const CaseParameters twelve{12, 10, 3};
  const CaseParameters nineteen{19, 10, 5};
  ASSERT_FALSE(seed_fits(twelve, 3));
  ASSERT_FALSE(seed_fits(twelve, 4));
  ASSERT_TRUE(seed_fits(twelve, 5));
  ASSERT_FALSE(seed_fits(nineteen, kLargestSeed));
  std::uint32_t wrapped_to = 0;
  while (!seed_fits(nineteen, wrapped_to)) {
    ++wrapped_to;
  }
  struct Row {
    CaseParameters params;
    std::uint32_t from, to;
  };
  for (const Row& row : {Row{twelve, 3, 5}, Row{twelve, 4, 5}, Row{twelve, 5, 5},
                         Row{nineteen, kLargestSeed, wrapped_to}}) {
    SCOPED_TRACE(row.from);
    std::uint32_t state = row.from;
    ASSERT_TRUE(prepare_fitting(row.params, tables, state).ok());
    EXPECT_EQ(state, row.to);
    StringSink sink;
    ASSERT_TRUE(write_case(row.params, tables, sink).ok());
    StringSink made;
    static Tables apart;
    ASSERT_TRUE(generate(row.params, made, apart, row.to).ok());
    EXPECT_EQ(sink.text(), made.text());
  }
}

TEST(PrepareFitting, RefusesWhereNoSeedOrPracticallyNoneFitsAndAfterItsTries) {
  struct Row {
    CaseParameters params;
    std::uint32_t state, tries;
    std::string refusal;  // "" for prepare()'s own
  };
  const std::vector<Row> rows = {
      {{30, 50, 10}, kDefaultState, kFittingTries, ""},      // below 4k-1: no seed
      {{799, 1000, 200}, kDefaultState, kFittingTries, ""},  // practically none
      {{12, 10, 3},
       3,
       2,
       "none of the 2 seeds from 3 up fits 3 groups in 12 vertices; about 67 % of seeds fit them "
       "('graphgen --fitting-seeds=0..1000 12 10 3' lists those that do), and n >= 14 fits them "
       "with every seed"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.params.n << " " << row.params.k);
    std::uint32_t state = row.state;
    const Outcome outcome = prepare_fitting(row.params, tables, state, {}, row.tries);
    EXPECT_EQ(outcome.status, ExitStatus::kRejected);
    EXPECT_EQ(outcome.message,
              row.refusal.empty() ? prepare(row.params, tables, row.state).message : row.refusal);
    EXPECT_EQ(state, row.state);
  }
}

// --size: the bytes from the draws and the labels' lengths, without the
// text, against the text itself, with both line ends.
TEST(CaseBytes, AreTheBytesOfTheCaseAsWritten) {
  std::vector<std::pair<CaseParameters, std::uint32_t>> rows = {{{20, 10, 3}, kDefaultState},
                                                                {{10, 5, 1}, kDefaultState},
                                                                {{7, 3, 2}, kDefaultState},
                                                                {{5, 0, 0}, kDefaultState},
                                                                {{1, 0, 1}, kDefaultState},
                                                                {{2, 1, 1}, kDefaultState},
                                                                {{13, 10, 3}, 5},
                                                                {{12, 10, 3}, 5},
                                                                {{60, 300, 10}, 99},
                                                                {{30000, 32768, 200}, 7},
                                                                {{30000, 100000, 1}, 2147483647u},
                                                                {{10000, 20000, 1}, 1}};
  // And a few hundred drawn at random, within the limits.
  std::uint64_t draw = 88172645463325252u;
  const auto next = [&draw](std::uint32_t bound) {
    draw ^= draw << 13;
    draw ^= draw >> 7;
    draw ^= draw << 17;
    return static_cast<std::uint32_t>(draw % bound);
  };
  while (rows.size() < 300) {
    const auto k = static_cast<std::int32_t>(next(201));
    const auto n =
        static_cast<std::int32_t>(std::max(7 * k, 2) + static_cast<std::int32_t>(next(3000)));
    const auto m =
        k == 0 ? 0 : static_cast<std::int32_t>(k + 1 + static_cast<std::int32_t>(next(5000)));
    rows.push_back({{std::min(n, 30000), m, k}, next(1u << 31)});
  }
  for (const auto& [params, state] : rows) {
    if (!prepare(params, tables, state).ok()) {
      continue;
    }
    for (const std::string_view line_end : {kLf, kCrLf}) {
      SCOPED_TRACE(testing::Message() << params.n << " " << params.m << " " << params.k << " "
                                      << state << (line_end == kCrLf ? " CR LF" : ""));
      ASSERT_TRUE(prepare(params, tables, state).ok());
      const std::uint64_t counted = case_bytes(params, tables, line_end);
      StringSink text;
      text.set_line_end(line_end);
      ASSERT_TRUE(generate(params, text, tables, state).ok());
      EXPECT_EQ(counted, text.text().size());
    }
  }
}

}  // namespace
}  // namespace graphgen
