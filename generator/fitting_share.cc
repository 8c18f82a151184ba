#include "generator/fitting_share.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace graphgen {

namespace {

// Where a drawn cut point shuts out its neighbours: a cut point at position
// i of a run of allowed values leaves the values below i - 3 and above
// i + 3, two runs that fill independently.
constexpr std::size_t kShut = 3;

/// The run left below position i, and above it in a run of `length`.
std::size_t below(std::size_t i) {
  return i > kShut ? i - kShut : 0;
}
std::size_t above(std::size_t i, std::size_t length) {
  return length > i + kShut + 1 ? length - i - kShut - 1 : 0;
}

/// Runs up to this length are counted exactly; longer ones from their mean
/// and variance.
constexpr std::size_t kExactLength = 120;

/// P(the packing of a run of `length` holds at least `count` cut points),
/// exactly: the distribution of the count for every shorter run first.
double exact_share(std::size_t length, std::size_t count) {
  std::vector<std::vector<double>> counts(length + 1);
  counts[0] = {1.0};
  for (std::size_t l = 1; l <= length; ++l) {
    std::vector<double> total(l / (kShut + 1) + 2, 0.0);
    for (std::size_t i = 0; i < l; ++i) {
      const std::vector<double>& low = counts[below(i)];
      const std::vector<double>& high = counts[above(i, l)];
      for (std::size_t a = 0; a < low.size(); ++a) {
        for (std::size_t b = 0; b < high.size(); ++b) {
          total[a + b + 1] += low[a] * high[b];
        }
      }
    }
    while (total.size() > 1 && total.back() == 0.0) {
      total.pop_back();
    }
    for (double& p : total) {
      p /= static_cast<double>(l);
    }
    counts[l] = std::move(total);
  }
  double share = 0.0;
  for (std::size_t c = count; c < counts[length].size(); ++c) {
    share += counts[length][c];
  }
  return std::min(share, 1.0);
}

/// P(at least `count`), from the normal law with the count's exact mean and
/// variance, which the first cut point's split gives for each length from
/// the shorter ones.
double normal_share(std::size_t length, std::size_t count) {
  std::vector<double> mean(length + 1, 0.0);
  std::vector<double> square(length + 1, 0.0);  // the mean of the count's square
  for (std::size_t l = 1; l <= length; ++l) {
    double sum = 0.0, squares = 0.0, cross = 0.0;
    for (std::size_t i = 0; i < l; ++i) {
      const std::size_t a = below(i);
      const std::size_t b = above(i, l);
      sum += mean[a] + mean[b];
      squares += square[a] + square[b];
      cross += mean[a] * mean[b];
    }
    const auto runs = static_cast<double>(l);
    mean[l] = 1.0 + sum / runs;
    square[l] = 1.0 + (2.0 * sum + squares + 2.0 * cross) / runs;
  }
  const double deviation = std::sqrt(std::max(square[length] - mean[length] * mean[length], 1e-12));
  // The count is whole: at least `count` is above count - 1/2.
  const double z = (static_cast<double>(count) - 0.5 - mean[length]) / deviation;
  return 0.5 * std::erfc(z / std::sqrt(2.0));
}

}  // namespace

double fitting_share(std::int32_t n, std::int32_t k) {
  if (k <= 2 || n >= 7 * k - 7) {
    return 1.0;
  }
  if (n < 4 * k - 1) {
    return 0.0;
  }
  const auto length = static_cast<std::size_t>(n - 6);  // the values 3..n-4
  const auto count = static_cast<std::size_t>(k - 1);
  return length <= kExactLength ? exact_share(length, count) : normal_share(length, count);
}

bool practically_none(double share) {
  return share < 1e-9;
}

std::string how_many_fit(double share) {
  if (share >= 0.995) {
    return "nearly every seed fits them";
  }
  if (share >= 0.095) {
    return "about " + std::to_string(std::lround(share * 100)) + " % of seeds fit them";
  }
  if (practically_none(share)) {
    return "practically no seed fits them (under 1 in 10^9)";
  }
  // 1 in N, N with two significant digits.
  double in = 1.0 / share;
  double scale = 1.0;
  while (in >= 100.0) {
    in /= 10.0;
    scale *= 10.0;
  }
  const long long rounded = std::llround(in) * static_cast<long long>(scale);
  return "about 1 seed in " + std::to_string(rounded) + " fits them";
}

std::uint32_t seeds_to_try(double share) {
  // Five fitting seeds expected; a hair below, so that a count just on a
  // step (5 / 1e-6) gives that step with x87's wider arithmetic too.
  const double wanted = 5.0 / std::max(share, 1e-12) * (1.0 - 1e-9);
  double last = 1000.0;
  for (double power = 1000.0; last < wanted && power < 1e10; power *= 10.0) {
    for (const double step : {1.0, 2.0, 5.0}) {
      last = step * power;
      if (last >= wanted) {
        break;
      }
    }
  }
  return static_cast<std::uint32_t>(std::min(last, 2147483647.0));
}

}  // namespace graphgen
