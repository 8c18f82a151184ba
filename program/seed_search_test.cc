#include "program/seed_search.h"

#include <gtest/gtest.h>

#include <chrono>
#include <new>
#include <thread>
#include <vector>

#include "random_source/random_source.h"

namespace graphgen {
namespace {

/// For each seed of from..to, the stream's 100th value from it: each
/// worker's stream must be its own, or the values of one block would mix
/// with another's, which the pause after seeding gives time to.
std::vector<std::int16_t> hundredth_values(std::uint64_t from, std::uint64_t to) {
  std::vector<std::int16_t> values;
  for (std::uint64_t seed = from; seed <= to; ++seed) {
    seed_stream(static_cast<std::uint32_t>(seed));
    std::this_thread::sleep_for(std::chrono::microseconds(20));
    std::int16_t value = 0;
    for (int step = 0; step < 100; ++step) {
      value = rand();  // bt ignore
    }
    values.push_back(value);
  }
  return values;
}

/// Every seed's finding, taken in seed order, on any number of threads;
/// and the last block shorter than the others.
TEST(SeedSearch, TakesEveryBlocksFindingInSeedOrderOnAnyNumberOfThreads) {
  const std::vector<std::int16_t> expected = hundredth_values(5, 1000);
  for (const unsigned threads : {1u, 2u, 7u, 32u}) {
    std::vector<std::int16_t> taken;
    search_seeds<std::vector<std::int16_t>>(
        5, 1000, 64, threads,
        [](std::uint64_t from, std::uint64_t to, Tables&) { return hundredth_values(from, to); },
        [&](std::vector<std::int16_t>&& found) {
          taken.insert(taken.end(), found.begin(), found.end());
          return true;
        });
    EXPECT_EQ(taken, expected) << threads << " threads";
  }
}

/// A take that says stop ends the search: no later block is taken, and
/// the workers stop soon after.
TEST(SeedSearch, EndsWhereTakeSaysSo) {
  for (const unsigned threads : {1u, 4u}) {
    std::vector<std::uint64_t> starts;
    search_seeds<std::uint64_t>(
        0, 2147483647, 1000, threads,
        [](std::uint64_t from, std::uint64_t, Tables&) { return from; },
        [&](std::uint64_t&& from) {
          starts.push_back(from);
          return starts.size() < 3;
        });
    EXPECT_EQ(starts, (std::vector<std::uint64_t>{0, 1000, 2000})) << threads << " threads";
  }
}

/// Running out of memory on a worker reaches the caller, as on one thread.
TEST(SeedSearch, AWorkersExceptionReachesTheCaller) {
  for (const unsigned threads : {1u, 3u}) {
    EXPECT_THROW((search_seeds<int>(
                     0, 100000, 100, threads,
                     [](std::uint64_t from, std::uint64_t, Tables&) -> int {
                       if (from >= 5000) {
                         throw std::bad_alloc();
                       }
                       return 0;
                     },
                     [](int&&) { return true; })),
                 std::bad_alloc)
        << threads << " threads";
  }
}

TEST(SeedSearch, UsesWhatItIsAskedForOrEveryProcessor) {
  EXPECT_EQ(search_threads(3), 3u);
  EXPECT_GE(search_threads(0), 1u);
}

}  // namespace
}  // namespace graphgen
