/*
 * Holds the checks made before any draw to their exact wording and edges. One table of refused
 * parameters is compared with whole messages, and another of values at the limits must give an
 * empty string. A sweep over k then covers the least n for each group count. The last tests pass
 * literals that wrapped and word the message for a seed that found no room, so the text of the
 * fitting share is pinned here too.
 */
#include "generator/case_limits.h"

#include <gtest/gtest.h>

#include <string_view>

#include "tests/support/test_support.h"

namespace graphgen {
namespace {

// The parameters are listed in the order n, m, k. The message is only a view, so it must point at
// text that outlives the test, as a string literal does.
struct Refused {
  CaseParameters params;
  std::string_view message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Refused;
// without it a failing row would be printed as raw bytes.
void PrintTo(const Refused& r, std::ostream* os) {
  *os << spelled(r.params, "", " ", " ");
}

class RefusedTest : public testing::TestWithParam<Refused> {};

// No literals are passed, so the value appears as a plain number. The comparison is of the whole
// text: rewording a refusal means changing its row too.
TEST_P(RefusedTest, NamesTheParameterTheValueAndTheRange) {
  EXPECT_EQ(check_limits(GetParam().params), GetParam().message);
}

// A row may break several rules, and then the order n, m, k decides: {0, 10, 0} has a bad n and an
// m that k = 0 forbids, yet only n is named. With k out of range, m is refused only when negative,
// so {20, 10, 250} gets as far as k.
INSTANTIATE_TEST_SUITE_P(
    OutsideTheLimits, RefusedTest,
    testing::Values(
        Refused{{20, 10, 250}, "k must be between 0 and 200, read 250"},
        Refused{{20, 10, 201}, "k must be between 0 and 200, read 201"},
        Refused{{20, 10, -1}, "k must be between 0 and 200, read -1"},
        Refused{{0, 10, 0}, "n must be between 1 and 30000, read 0"},
        Refused{{30001, 10, 1}, "n must be between 1 and 30000, read 30001"},
        Refused{{-5, 10, 3}, "n must be between 1 and 30000, read -5"},
        // No group, so no edge can be written: a header promising m lines would lie.
        Refused{{5, 100, 0},
                "m must be 0 when k is 0, as there is no group to hold an edge, read 100"},
        Refused{{20, -5, 0},
                "m must be 0 when k is 0, as there is no group to hold an edge, read -5"},
        Refused{{20, -1, 1}, "m must be at least 0 when k is 1, read -1"},
        Refused{{1, 1, 1}, "n must be between 2 and 30000 when k is 1 and m is at least 1, read 1"},
        Refused{{20, 3, 3}, "m must be between k+1 = 4 and 32768 when k is 3, read 3"},
        Refused{{20, 32769, 3}, "m must be between k+1 = 4 and 32768 when k is 3, read 32769"},
        Refused{{20, INT32_MIN, 2},
                "m must be between k+1 = 3 and 32768 when k is 2, read -2147483648"},
        Refused{{4, 10, 2},
                "n must be at least 5 when k is 2, read 4; every seed fits 2 groups from there"},
        Refused{{10, 10, 3},
                "n must be at least 4k-1 = 11 when k is 3, read 10: no seed fits 3 groups in fewer "
                "vertices, and n >= 7k-7 = 14 fits them with every seed"}));

class AcceptedTest : public testing::TestWithParam<CaseParameters> {};

// An empty string is the only sign of acceptance. The rows include the least m for a group count,
// k + 1 (201 for k = 200), and INT32_MAX for k = 1, where m has no upper limit.
TEST_P(AcceptedTest, IsAccepted) {
  EXPECT_EQ(check_limits(GetParam()), "");
}

// The values just inside each limit.
INSTANTIATE_TEST_SUITE_P(JustInside, AcceptedTest,
                         testing::Values(CaseParameters{1, 0, 0}, CaseParameters{30000, 0, 0},
                                         CaseParameters{1, 0, 1}, CaseParameters{30000, 0, 1},
                                         CaseParameters{2, 1, 1},
                                         CaseParameters{30000, INT32_MAX, 1},
                                         CaseParameters{5, 3, 2}, CaseParameters{6, 32768, 2},
                                         CaseParameters{11, 4, 3}, CaseParameters{1393, 201, 200},
                                         CaseParameters{30000, 32768, 200},
                                         // From 4k-1 to 7k-8: decided by the draws, not here.
                                         CaseParameters{799, 201, 200}));

// Starts at 3 because k = 1 and k = 2 have limits of their own for n. At k = 3 it tries n = 10 and
// 11, at k = 200 n = 798 and 799.
TEST(Refused, BelowFourKMinusOneNoSeedFitsAndTheMessageSaysSo) {
  // k - 1 cut points in 3..n-4, at least 4 apart, need n - 7 >= 4(k - 2).
  for (std::int32_t k = 3; k <= 200; ++k) {
    // m = k + 1 is the least m accepted, so n alone is at fault.
    const std::string refusal = check_limits({4 * k - 2, k + 1, k});
    EXPECT_NE(refusal.find("no seed fits"), std::string::npos) << k << ": " << refusal;
    EXPECT_EQ(refusal.find("another seed"), std::string::npos) << k;
    EXPECT_EQ(check_limits({4 * k - 1, k + 1, k}), "") << k;
  }
}

// The literals stand in the order n, m, k and differ from the values by 2^32: 4294967546 -
// 4294967296 = 250.
TEST(Refused, ShowsAWrappedValueAsTyped) {
  // Each refused parameter shows its own literal; the others are not named.
  const WrappedLiterals wrapped = {"0x100000000", "4294967295", "4294967546"};
  EXPECT_EQ(check_limits({0, 10, 3}, wrapped),
            "n must be between 1 and 30000, read 0x100000000, which wraps to 0 in 32 bits");
  EXPECT_EQ(check_limits({20, -1, 1}, wrapped),
            "m must be at least 0 when k is 1, read 4294967295, which wraps to -1 in 32 bits");
  // Literals only word a refusal; they never cause one when the values read are within the limits.
  EXPECT_EQ(check_limits({2000, 300, 200}, wrapped), "");
  EXPECT_EQ(check_limits({20, 10, 250}, wrapped),
            "k must be between 0 and 200, read 4294967546, which wraps to 250 in 32 bits");
  // n = 12 lies between 4k-1 = 11 and 7k-7 = 14, where the limits accept it but a seed may still
  // fail.
  EXPECT_EQ(
      describe_no_room({12, 10, 3}, 2003, {"4294967308", "", ""}),
      "n is too small for 3 groups with seed 2003, read 4294967308, which wraps to 12 in 32 "
      "bits; about 67 % of seeds fit them ('graphgen --fitting-seeds=0..1000 12 10 3' lists those "
      "that do), and n >= 14 fits them with every seed");
}

TEST(NoRoom, MessageSaysHowOftenASeedFitsHowToFindOneAndTheSafeBound) {
  // 11 10 3 fits 2 seeds in 5 (see the fitting share); 40 100 10 about 1 in
  // 92, for which 0..1000 holds about 11.
  EXPECT_EQ(describe_no_room({11, 10, 3}, 5),
            "n is too small for 3 groups with seed 5, read 11; about 40 % of seeds fit them "
            "('graphgen --fitting-seeds=0..1000 11 10 3' lists those that do), and n >= 14 fits "
            "them with every seed");
  // A rarer fit widens the range offered, from 0..1000 to 0..2000 at about 1 seed in 300.
  EXPECT_EQ(describe_no_room({950, 1000, 200}, 2003),
            "n is too small for 200 groups with seed 2003, read 950; about 1 seed in 300 fits "
            "them ('graphgen --fitting-seeds=0..2000 950 1000 200' lists those that do), and n "
            ">= 1393 fits them with every seed");
  // Where practically none does, no seeds are offered to try.
  EXPECT_EQ(describe_no_room({799, 1000, 200}, 2003),
            "n is too small for 200 groups with seed 2003, read 799; practically no seed fits "
            "them (under 1 in 10^9), and n >= 1393 fits them with every seed");
}

}  // namespace
}  // namespace graphgen
