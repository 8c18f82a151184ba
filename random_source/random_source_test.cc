#include "random_source/random_source.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace graphgen {
namespace {

TEST(RandomSource, SeedOneGivesTheUnseededStream) {
  // The stream starts from seed 1, so srand(1) puts it back at its start.
  srand(1);
  EXPECT_EQ(rand(), 346);
  EXPECT_EQ(rand(), 130);
  EXPECT_EQ(rand(), 10982);
}

TEST(RandomSource, RunSeedGivesKnownValues) {
  srand(2003);
  const std::array<std::int16_t, 5> expected = {5521, 27130, 11248, 22433, 29038};
  for (std::int16_t value : expected) {
    EXPECT_EQ(rand(), value);
  }
}

TEST(RandomSource, FirstStepFromRunSeed) {
  // rand() returns bits 16..30 of the new seed: 0x9591E8B0 gives 0x1591 = 5521.
  // Working the step by hand: 2003 * 22695477 + 1 = 45459040432 = 10 * 2^32 + 0x9591E8B0.
  srand(2003);
  EXPECT_EQ(rand(), 5521);
}

TEST(RandomSource, StatesThatDifferOnlyInBitThirtyOneGiveTheSameDraws) {
  // Each step multiplies and adds, which carries bits upwards only, and a
  // draw reads bits 16..30: bit 31 never shows. This is why a seed stops at
  // 2^31 - 1. 2003 and 2003 + 2^31 are such a pair.
  for (const std::uint32_t low : {0u, 2003u, 0x7FFFFFFFu}) {
    std::array<std::int16_t, 1000> draws{};
    seed_stream(low);
    for (std::int16_t& draw : draws) {
      draw = rand();
    }
    seed_stream(low | 0x80000000u);
    for (const std::int16_t draw : draws) {
      ASSERT_EQ(rand(), draw) << low;
    }
  }
}

TEST(RandomSource, SrandKeepsOnlySixteenBits) {
  // -1 is 0xFFFF as a 16-bit value; the seed must become 0x0000FFFF, not a
  // sign-extended 0xFFFFFFFF.
  // By hand: 65535 * 22695477 + 1 = 1487348085196 = 346 * 2^32 + 1289400780,
  // and 1289400780 = 0x4CDAB1CC, whose bits 16..30 are 0x4CDA = 19674. From
  // 0xFFFFFFFF the stream would give 32421 instead.
  srand(-1);
  EXPECT_EQ(rand(), 19674);
}

TEST(RandomSource, SeedStreamTakesTheWholeState) {
  // 0x9591E8B0 is the state one step after srand(2003), so the stream goes on
  // with that stream's second value; keeping only the low 16 bits (0xE8B0)
  // would not.
  seed_stream(0x9591E8B0u);
  EXPECT_EQ(rand(), 27130);
  EXPECT_EQ(rand(), 11248);
}

TEST(RandomSource, ScaledValuesFromRunSeed) {
  srand(2003);
  const std::array<std::int16_t, 5> expected = {3, 16, 6, 13, 17};
  for (std::int16_t value : expected) {
    EXPECT_EQ(random(20), value);
  }
}

TEST(RandomSource, DegenerateBoundsStillAdvanceTheStream) {
  srand(2003);
  EXPECT_EQ(random(1), 0);
  EXPECT_EQ(random(0), 0);
  EXPECT_EQ(random(-1), 0);
  // Three steps were consumed: the fourth value is the fourth of the stream.
  EXPECT_EQ(rand(), 22433);
}

TEST(RandomSource, NegativeBoundScalesTowardZero) {
  // 5521 * -20 / 32768 = -3.37, truncated toward zero: -3 (floor would give -4).
  srand(2003);
  EXPECT_EQ(random(-20), -3);
}

TEST(RandomSource, ScaledValueStaysBelowTheBound) {
  srand(2003);
  for (int i = 0; i < 100000; ++i) {
    const std::int16_t r = random(32767);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 32767);
  }
  // The largest bound any caller can pass: the product nearly fills 31 bits.
  for (int i = 0; i < 100000; ++i) {
    const std::int16_t r = random(-32768);
    ASSERT_LE(r, 0);
    ASSERT_GE(r, -32767);
  }
}

TEST(RandomSource, Low16KeepsTheLowBitsAsSigned) {
  EXPECT_EQ(low16(14), 14);
  EXPECT_EQ(low16(-1), -1);
  EXPECT_EQ(low16(32767), 32767);
  EXPECT_EQ(low16(32768), -32768);
  EXPECT_EQ(low16(65536 + 20), 20);
  EXPECT_EQ(low16(INT32_MIN), 0);
}

}  // namespace
}  // namespace graphgen
