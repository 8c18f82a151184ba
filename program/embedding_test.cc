#include "program/embedding.h"

#include <gtest/gtest.h>

#include <string>

#include "generator/test_cases.h"

namespace graphgen {
namespace {

TEST(Embedding, AppendsTheBytesOfTheProgram) {
  std::string out = "2\n";
  EXPECT_EQ(append_case(out, 20, 10, 3), "");
  EXPECT_EQ(append_case(out, 10, 5, 1, 2003), "");
  EXPECT_EQ(out, "2\n" + std::string(kTwentyTenThree) + std::string(kTenFiveOne));
}

TEST(Embedding, RefusesAsTheProgramDoesAndLeavesTheStringAlone) {
  std::string out = "kept\n";
  EXPECT_EQ(append_case(out, 12, 10, 3),
            "n is too small for 3 groups with seed 2003, read 12; another seed may fit them, and "
            "n >= 14 always does");
  EXPECT_EQ(append_case(out, 20, 10, 3, 2147483648),
            "seed must be between 0 and 2147483647, read 2147483648: a larger seed would give "
            "the same case as the one 2147483648 below it");
  EXPECT_EQ(append_case(out, 20, 10, 250).rfind("k must be between 0 and 200, read 250", 0), 0u);
  EXPECT_EQ(out, "kept\n");
}

}  // namespace
}  // namespace graphgen
