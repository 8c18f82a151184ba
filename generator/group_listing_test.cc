/*
 * Runs whole cases through prepare() and write_groups() and compares the text: one line per group,
 * labels ascending.
 */
#include "generator/group_listing.h"

#include <gtest/gtest.h>

#include "generator/outcome.h"
#include "generator/run.h"
#include "tests/support/test_support.h"

namespace graphgen {
namespace {

std::string groups_of(const CaseParameters& params) {
  // Shared by all calls, so a later case starts from the tables an earlier one left.
  static Tables tables;
  // Not ASSERT, which needs a void function: after a failure write_groups() still runs.
  EXPECT_EQ(prepare(params, tables).status, ExitStatus::kSuccess);
  StringSink sink;
  EXPECT_TRUE(write_groups(params.k, tables, sink).ok());
  return sink.text();
}

TEST(GroupListing, TheDocumentedCase) {
  // 20 10 3: the labelling 19 15 10 4 3 11 16 8 2 17 20 1 18 14 12 9 7 13 6 5
  // and the groups of positions 1..5, 6..11 and 12..20, each line sorted.
  EXPECT_EQ(groups_of({20, 10, 3}), "3 4 10 15 19\n2 8 11 16 17 20\n1 5 6 7 9 12 13 14 18\n");
}

TEST(GroupListing, OneGroupHoldsEveryLabel) {
  // With k = 1 sorting undoes the shuffle, so the expected line does not depend on the draws.
  EXPECT_EQ(groups_of({10, 5, 1}), "1 2 3 4 5 6 7 8 9 10\n");
}

TEST(GroupListing, NoGroupsNoLines) {
  EXPECT_EQ(groups_of({20, 0, 0}), "");
}

}  // namespace
}  // namespace graphgen
