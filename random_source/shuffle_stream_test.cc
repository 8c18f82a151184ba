#include "random_source/shuffle_stream.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>

namespace graphgen {
namespace {

TEST(ShuffleStream, GivesSplitMix64sPublishedOutputs) {
  // SplitMix64 from the state 1234567, as published (Rosetta Code,
  // "Pseudo-random numbers/Splitmix64", after Vigna's splitmix64.c).
  ShuffleStream stream(1234567u);
  const std::array<std::uint64_t, 5> expected = {6457827717110365317u, 3203168211198807973u,
                                                 9817491932198370423u, 4593380528125082431u,
                                                 16408922859458223821u};
  for (const std::uint64_t value : expected) {
    EXPECT_EQ(stream.next64(), value);
  }
}

TEST(ShuffleStream, SplitsEachOutputUpperHalfFirst) {
  // 6457827717110365317 = 0x599ED017FB08FC85, 3203168211198807973 = 0x2C73F08458540FA5.
  ShuffleStream stream(1234567u);
  EXPECT_EQ(stream.next32(), 0x599ED017u);
  EXPECT_EQ(stream.next32(), 0xFB08FC85u);
  EXPECT_EQ(stream.next32(), 0x2C73F084u);
  EXPECT_EQ(stream.next32(), 0x58540FA5u);
}

TEST(ShuffleStream, BoundedDrawScalesAndRejectsAsLemiresMethod) {
  ShuffleStream stream(1234567u);
  // 0x599ED017 * 10 = 3 * 2^32 + 2150899942: the value is 3, and the low
  // half is far above 2^32 mod 10 = 6.
  EXPECT_EQ(stream.below(10), 3u);
  // For 2^31 + 1, 2^32 mod range is 2^31 - 1 and x * range mod 2^32 is x,
  // plus 2^31 for an odd x: 0xFB08FC85 gives 0x7B08FC85 and 0x2C73F084
  // gives itself, both below it, and are drawn again; 0x58540FA5 gives
  // 0xD8540FA5, which stays, and the value is x >> 1 = 0x2C2A07D2.
  EXPECT_EQ(stream.below(2147483649u), 0x2C2A07D2u);
  // The next draw takes the output after: 0x883EBCE5 * 1 >> 32 = 0.
  EXPECT_EQ(stream.below(1), 0u);
  EXPECT_EQ(stream.next32(), 0xA3F27C77u);
}

TEST(ShuffleStream, BoundedDrawStaysBelowItsRange) {
  ShuffleStream stream(7u);
  for (const std::uint32_t range : {1u, 2u, 3u, 7u, 1000u, 2147483649u, 4294967295u}) {
    for (int i = 0; i < 1000; ++i) {
      EXPECT_LT(stream.below(range), range);
    }
  }
}

TEST(ShuffleStream, CaseStreamTakesInEveryNumberOfTheLine) {
  // A case's stream must differ with each of n, m, k and the seed alone,
  // and be the same for the same line.
  const auto first = [](std::int32_t n, std::int32_t m, std::int32_t k, std::uint32_t seed) {
    ShuffleStream stream = shuffle_stream_of(n, m, k, seed);
    return stream.next64();
  };
  std::set<std::uint64_t> seen = {first(20, 10, 3, 2003), first(21, 10, 3, 2003),
                                  first(20, 11, 3, 2003), first(20, 10, 4, 2003),
                                  first(20, 10, 3, 2004), first(10, 20, 3, 2003)};
  EXPECT_EQ(seen.size(), 6u);
  EXPECT_EQ(first(20, 10, 3, 2003), first(20, 10, 3, 2003));
  // The state starts at 0 and takes in each number by mix(state ^ value +
  // gamma); the stream's first output is one step more.
  std::uint64_t state = 0;
  for (const std::uint32_t value : {20u, 10u, 3u, 2003u}) {
    state = ShuffleStream::mix((state ^ value) + ShuffleStream::kGamma);
  }
  EXPECT_EQ(first(20, 10, 3, 2003), ShuffleStream::mix(state + ShuffleStream::kGamma));
}

}  // namespace
}  // namespace graphgen
