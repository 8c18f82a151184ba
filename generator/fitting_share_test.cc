#include "generator/fitting_share.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "generator/run.h"

namespace graphgen {
namespace {

TEST(FittingShare, IsNoneBelowFourKMinusOneAndEveryFromSevenKMinusSeven) {
  for (const std::int32_t k : {3, 10, 200}) {
    EXPECT_EQ(fitting_share(4 * k - 2, k), 0.0) << k;
    EXPECT_GT(fitting_share(4 * k - 1, k), 0.0) << k;
    EXPECT_EQ(fitting_share(7 * k - 7, k), 1.0) << k;
  }
  // Just below 7k - 7 a seed can still jam (at k = 200 too rarely to tell).
  EXPECT_LT(fitting_share(13, 3), 1.0);
  EXPECT_LT(fitting_share(62, 10), 1.0);
  EXPECT_EQ(fitting_share(5, 2), 1.0);
  EXPECT_EQ(fitting_share(2, 1), 1.0);
}

TEST(FittingShare, CountsTheSmallPackingsExactly) {
  // k = 3 takes two cut points in 3..n-4. With n = 11, five values: a first
  // one at 3 or 7 leaves the other end free, one at 4, 5 or 6 leaves
  // nothing, so 2 in 5 fit. With n = 12, six values: only a first at 5 or 6
  // leaves none, so 4 in 6.
  EXPECT_DOUBLE_EQ(fitting_share(11, 3), 0.4);
  EXPECT_DOUBLE_EQ(fitting_share(12, 3), 2.0 / 3.0);
}

/// The share of the seeds 0..count-1 that fit k groups into n vertices.
double sampled(std::int32_t n, std::int32_t k, std::uint32_t count) {
  std::uint32_t fit = 0;
  for (std::uint32_t seed = 0; seed < count; ++seed) {
    fit += seed_fits({n, k + 1, k}, seed) ? 1u : 0u;
  }
  return static_cast<double>(fit) / count;
}

TEST(FittingShare, AgreesWithTheSeedsThemselves) {
  // The real draws against the model, within four standard deviations of a
  // sample: where the model counts exactly and where it takes the normal
  // law, from nearly none to nearly all.
  const struct {
    std::int32_t n, k;
    std::uint32_t seeds;
  } rows[] = {{13, 3, 10000},   {40, 10, 10000},   {50, 10, 10000},  {400, 80, 2000},
              {950, 200, 3000}, {1000, 200, 2000}, {1100, 200, 1000}};
  for (const auto& row : rows) {
    const double model = fitting_share(row.n, row.k);
    const double measured = sampled(row.n, row.k, row.seeds);
    const double deviation = std::sqrt(model * (1 - model) / row.seeds);
    EXPECT_NEAR(measured, model, 4 * deviation + 0.001) << row.n << " " << row.k;
  }
}

TEST(FittingShare, InWordsAndTheSeedsToTry) {
  EXPECT_EQ(how_many_fit(1.0), "nearly every seed fits them");
  EXPECT_EQ(how_many_fit(0.7024), "about 70 % of seeds fit them");
  EXPECT_EQ(how_many_fit(0.0033), "about 1 seed in 300 fits them");
  EXPECT_EQ(how_many_fit(0.0109), "about 1 seed in 92 fits them");
  EXPECT_EQ(how_many_fit(4.27e-10), "practically no seed fits them (under 1 in 10^9)");
  EXPECT_EQ(seeds_to_try(0.7), 1000u);
  EXPECT_EQ(seeds_to_try(0.0033), 2000u);
  EXPECT_EQ(seeds_to_try(1e-6), 5000000u);
}

}  // namespace
}  // namespace graphgen
