#include "inspect/case_stats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/test_cases.h"
#include "tests/support/test_support.h"

namespace graphgen {
namespace {

/// The summary's facts about edges, counted another way: from the text of
/// the case, with a search for the components and a set of the pairs.
std::map<std::string, std::int64_t> counted(std::int32_t n, std::string_view text) {
  const auto lines = parse_lines(text);
  EXPECT_TRUE(lines.has_value());
  std::vector<std::vector<std::int32_t>> next(static_cast<std::size_t>(n) + 1);
  std::set<std::pair<std::int32_t, std::int32_t>> pairs;
  std::int64_t repeated = 0;
  for (std::size_t i = 1; i < lines->size(); ++i) {
    const auto [a, b] = (*lines)[i];
    next[static_cast<std::size_t>(a)].push_back(b);
    next[static_cast<std::size_t>(b)].push_back(a);
    repeated += pairs.insert({std::min(a, b), std::max(a, b)}).second ? 0 : 1;
  }
  std::vector<bool> seen(static_cast<std::size_t>(n) + 1, false);
  std::int64_t components = 0, largest = 0, isolated = 0, degree = 0;
  for (std::int32_t v = 1; v <= n; ++v) {
    const auto edges = static_cast<std::int64_t>(next[static_cast<std::size_t>(v)].size());
    degree = std::max(degree, edges);
    isolated += edges == 0 ? 1 : 0;
    if (seen[static_cast<std::size_t>(v)]) {
      continue;
    }
    ++components;
    std::vector<std::int32_t> stack = {v};
    seen[static_cast<std::size_t>(v)] = true;
    std::int64_t size = 0;
    while (!stack.empty()) {
      const std::int32_t u = stack.back();
      stack.pop_back();
      ++size;
      for (const std::int32_t w : next[static_cast<std::size_t>(u)]) {
        if (!seen[static_cast<std::size_t>(w)]) {
          seen[static_cast<std::size_t>(w)] = true;
          stack.push_back(w);
        }
      }
    }
    largest = std::max(largest, size);
  }
  return {{"components", components},
          {"largest_component_vertices", largest},
          {"isolated_vertices", isolated},
          {"repeated_edges", repeated},
          {"largest_degree_with_repeats", degree}};
}

/// The summary's "key value" lines, by key.
std::map<std::string, std::int64_t> facts(const std::string& text) {
  std::map<std::string, std::int64_t> facts;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t space = text.find(' ', at);
    const std::size_t end = text.find('\n', at);
    EXPECT_TRUE(space < end && end != std::string::npos) << text.substr(at);
    facts[text.substr(at, space - at)] = std::stoll(text.substr(space + 1, end - space - 1));
    at = end + 1;
  }
  return facts;
}

class StatsTest : public testing::TestWithParam<CaseParameters> {};

TEST_P(StatsTest, AgreesWithAnIndependentCount) {
  const CaseParameters params = GetParam();
  static Tables tables;
  StringSink text;
  ASSERT_TRUE(generate(params, text, tables).ok());
  StatsSink stats(params.n, params.m);
  ASSERT_TRUE(generate(params, stats, tables).ok());
  const std::map<std::string, std::int64_t> summary = facts(stats.text(params, tables));
  EXPECT_EQ(summary.at("n"), params.n);
  EXPECT_EQ(summary.at("m"), params.m);
  EXPECT_EQ(summary.at("k"), params.k);
  EXPECT_EQ(summary.at("bytes"), static_cast<std::int64_t>(text.text().size()));
  // With CR LF, one byte more a line.
  EXPECT_EQ(facts(stats.text(params, tables, kCrLf)).at("bytes"),
            static_cast<std::int64_t>(text.text().size()) + params.m + 1);
  for (const auto& [key, value] : counted(params.n, text.text())) {
    EXPECT_EQ(summary.at(key), value) << key;
  }
  // The groups: their sizes cover n, their edges m, and the extremes hold.
  std::int64_t vertices = 0, edges = 0;
  for (std::int32_t i = 1; i <= params.k && params.k <= 20; ++i) {
    const std::string group = "group_" + std::to_string(i);
    vertices += summary.at(group + "_vertices");
    edges += summary.at(group + "_edges");
    EXPECT_LE(summary.at("smallest_group_vertices"), summary.at(group + "_vertices"));
    EXPECT_GE(summary.at("most_group_edges"), summary.at(group + "_edges"));
  }
  if (params.k >= 1 && params.k <= 20) {
    EXPECT_EQ(vertices, params.n);
    EXPECT_EQ(edges, params.m);
  }
  EXPECT_EQ(summary.count("group_1_vertices"), params.k >= 1 && params.k <= 20 ? 1u : 0u);
  EXPECT_EQ(summary.count("group_21_vertices"), 0u);
  EXPECT_EQ(summary.count("smallest_group_vertices"), params.k >= 1 ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StatsTest,
    testing::Values(CaseParameters{20, 10, 3}, CaseParameters{10, 5, 1}, CaseParameters{5, 0, 0},
                    CaseParameters{1, 0, 1}, CaseParameters{2, 1, 1}, CaseParameters{13, 10, 3},
                    CaseParameters{60, 300, 10}, CaseParameters{100, 5000, 1},
                    CaseParameters{2000, 30000, 25},
                    // Groups are listed up to 20 of them.
                    CaseParameters{2000, 30000, 20}, CaseParameters{2000, 30000, 21},
                    // The pairs seen as bits, where they take less room than a
                    // table of 2m slots, and in the table elsewhere: for 32768
                    // edges among 30000 vertices, and with repeats among 3000.
                    CaseParameters{40, 1 << 20, 1}, CaseParameters{40, (1 << 20) + 1, 1},
                    CaseParameters{30000, 32768, 200}, CaseParameters{30000, 200000, 1},
                    CaseParameters{3000, 60000, 1}));

TEST(Stats, PairsSeenReachTheLastPairAtTheLargestN) {
  // The pair 29999 30000 has the largest index of all; both directions
  // are one pair, and the first pair is the other end of the bits.
  // So in the table, for 2^20+1 edges, and in the bits, for 10^7 edges.
  static Tables tables;
  for (const std::int32_t m : {(1 << 20) + 1, 10000000}) {
    const CaseParameters params{30000, m, 1};
    ASSERT_TRUE(prepare(params, tables, kDefaultState).ok());
    StatsSink stats(params.n, params.m);
    for (const std::string_view line :
         {"30000 1048577\n", "29999 30000\n", "30000 29999\n", "1 2\n", "2 1\n", "1 3\n",
          // Pairs 4495501 and 4495501 + 2^22, which a sort of too few bits
          // would leave between the two of the first.
          "3000 1\n", "4170 1610\n", "1 3000\n"}) {
      ASSERT_TRUE(stats.write_line(line));
    }
    ASSERT_TRUE(stats.flush());
    const std::map<std::string, std::int64_t> summary = facts(stats.text(params, tables));
    EXPECT_EQ(summary.at("repeated_edges"), 3) << m;
    EXPECT_EQ(summary.at("largest_degree_with_repeats"), 5) << m;
  }
}

TEST(Stats, TheDocumentedCaseReadsSo) {
  // 20 10 3: 54 bytes (its 11 lines: 6 + 5 + 4 + 5 + 5 + 6 + 4 + 5 + 5 + 5 +
  // 4); groups of 5, 6 and 9 positions with 3, 4 and 3 edges; its
  // edges (kTwentyTenThree) leave 10 components, 6 of them single vertices,
  // the largest {2 8 16 17 20}; 8 meets 17, 2 and 20.
  static Tables tables;
  StatsSink stats(20, 10);
  ASSERT_TRUE(generate({20, 10, 3}, stats, tables).ok());
  EXPECT_EQ(stats.text({20, 10, 3}, tables),
            "n 20\nm 10\nk 3\nbytes 54\nsmallest_group_vertices 5\nlargest_group_vertices 9\n"
            "fewest_group_edges 3\nmost_group_edges 4\ngroup_1_vertices 5\ngroup_1_edges 3\n"
            "group_2_vertices 6\ngroup_2_edges 4\ngroup_3_vertices 9\ngroup_3_edges 3\n"
            "components 10\nlargest_component_vertices 5\nisolated_vertices 6\n"
            "repeated_edges 0\nlargest_degree_with_repeats 3\n");
}

}  // namespace
}  // namespace graphgen
