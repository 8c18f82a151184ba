#include "generator/shuffle_draws.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "generator/edge_emission.h"

namespace graphgen {
namespace {

/// Each path's draws against below()'s, one call at a time, and the stream
/// left where below() leaves it.
void expect_as_below(ShuffleStream stream, std::uint32_t range, std::size_t count) {
  ShuffleStream one_at_a_time = stream;
  std::vector<std::uint32_t> expected(count);
  for (std::size_t t = 0; t < count; ++t) {
    expected[t] = one_at_a_time.below(range - static_cast<std::uint32_t>(t));
  }
  for (const bool vector : {true, false}) {
    allow_vector_draws(vector);
    ShuffleStream many = stream;
    std::vector<std::uint32_t> drawn(count);
    draw_below_each(many, range, count, drawn.data());
    EXPECT_EQ(drawn, expected) << range << " " << count << (vector ? " vector" : " portable");
    EXPECT_EQ(many.next32(), ShuffleStream(one_at_a_time).next32()) << range << " " << count;
  }
  allow_vector_draws(true);
}

TEST(ShuffleDraws, DrawAsBelowDoesOneCallAtATime) {
  // Runs shorter than a round of eight, runs with a remainder, and a start
  // with a lower half waiting.
  for (const std::size_t count : {0u, 1u, 7u, 8u, 9u, 64u, 255u, 1000u}) {
    expect_as_below(ShuffleStream(42), 20000, count);
    ShuffleStream pending(42);
    (void)pending.next32();
    expect_as_below(pending, 20000, count);
  }
  // The last draws of a run, down to a range of 1.
  expect_as_below(ShuffleStream(7), 100, 100);
}

TEST(ShuffleDraws, DrawAgainWhereBelowDoes) {
  // Near 2^31 a product's lower half falls below the threshold about half
  // the time, so below() draws again often, and the rounds of eight must
  // give way to it; 2^32 - 1 is the largest range.
  for (const std::uint32_t range : {0x80000001u, 0xC0000000u, 0xFFFFFFFFu}) {
    expect_as_below(ShuffleStream(2003), range, 4000);
  }
}

/// next32_each() against next32(), one call at a time, on both paths: runs
/// shorter than a round of eight and with a remainder, from a stream with a
/// lower half waiting and from one without.
TEST(ShuffleDraws, TakeValuesAsNext32DoesOneCallAtATime) {
  for (const bool pending : {false, true}) {
    for (const std::size_t count : {0u, 1u, 2u, 7u, 8u, 9u, 17u, 256u}) {
      ShuffleStream stream(2003);
      if (pending) {
        (void)stream.next32();
      }
      ShuffleStream one_at_a_time = stream;
      std::vector<std::uint32_t> expected(count);
      for (std::uint32_t& value : expected) {
        value = one_at_a_time.next32();
      }
      for (const bool vector : {true, false}) {
        allow_vector_draws(vector);
        ShuffleStream many = stream;
        std::vector<std::uint32_t> taken(count);
        next32_each(many, count, taken.data());
        EXPECT_EQ(taken, expected) << count << (pending ? " pending" : "");
        EXPECT_EQ(many.next32(), ShuffleStream(one_at_a_time).next32()) << count;
      }
      allow_vector_draws(true);
    }
  }
}

}  // namespace
}  // namespace graphgen
