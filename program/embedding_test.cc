/*
 * Holds append_case() to the program's own path: the same numbers go through carry_out() on
 * in-memory streams, and the appended bytes or the returned refusal must match. Expected refusals
 * are computed rather than spelled out, so rewording a message needs no change here.
 */
#include "program/embedding.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "program/job.h"
#include "tests/support/test_cases.h"
#include "tests/support/test_streams.h"

namespace graphgen {
namespace {

TEST(Embedding, AppendsTheBytesOfTheProgram) {
  // Text already in the string shows that a case is added after it, not put in its place.
  std::string out = "2\n";
  EXPECT_EQ(append_case(out, 20, 10, 3), "");
  EXPECT_EQ(append_case(out, 10, 5, 1, 2003), "");
  EXPECT_EQ(out, "2\n" + std::string(kTwentyTenThree) + std::string(kTenFiveOne));
}

/// What graphgen says of `words`, without "graphgen: ".
std::string program_refusal(const std::vector<std::string_view>& words) {
  MemoryStreams streams;
  static Tables tables;
  return carry_out(read_command_line(words), streams, tables).message;
}

/// What graphgen writes for `words`.
std::string program_case(const std::vector<std::string_view>& words) {
  MemoryStreams streams;
  static Tables tables;
  // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
  EXPECT_TRUE(carry_out(read_command_line(words), streams, tables).ok());
  return streams.output_text();
}

TEST(Embedding, NextThatFitsMakesWhatFitNextMakes) {
  // Seeds 3 and 4 do not fit 12 10 3, and 5 does.
  std::string out;
  EXPECT_EQ(append_case(out, 12, 10, 3, 3, SeedFit::kNextThatFits), "");
  EXPECT_EQ(out, program_case({"12", "10", "3", "5"}));
  EXPECT_EQ(out, program_case({"--fit=next", "12", "10", "3", "3"}));
  std::string refused = "kept\n";
  EXPECT_EQ(append_case(refused, 30, 50, 10, 3, SeedFit::kNextThatFits),
            program_refusal({"--fit=next", "30", "50", "10", "3"}));
  EXPECT_EQ(refused, "kept\n");
}

TEST(Embedding, RefusesAsTheProgramDoesAndLeavesTheStringAlone) {
  // Refused by a draw, by the seed's range, and by a limit.
  std::string out = "kept\n";
  EXPECT_EQ(append_case(out, 12, 10, 3), program_refusal({"12", "10", "3"}));
  // 2147483648 is 2^31, one past the largest seed; the 64-bit parameter carries it unwrapped to
  // the range check.
  EXPECT_EQ(append_case(out, 20, 10, 3, 2147483648),
            program_refusal({"20", "10", "3", "2147483648"}));
  EXPECT_EQ(append_case(out, 20, 10, 250), program_refusal({"20", "10", "250"}));
  // The comparison above would also hold for two empty strings.
  EXPECT_NE(append_case(out, 20, 10, 250), "");
  // One check covers all four refusals, since they share the string.
  EXPECT_EQ(out, "kept\n");
}

}  // namespace
}  // namespace graphgen
