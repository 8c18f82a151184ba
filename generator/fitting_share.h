#ifndef GRAPHGEN_GENERATOR_FITTING_SHARE_H_
#define GRAPHGEN_GENERATOR_FITTING_SHARE_H_

#include <cstdint>
#include <string>

namespace graphgen {

/// The share of seeds whose vertex cut points find room for k groups in n
/// vertices, 0 to 1: 0 below n = 4k - 1, 1 from n = 7k - 7 on (and for k
/// <= 2), and in between the chance that the cut points, drawn as a random
/// sequential packing of the n - 6 allowed values, do not jam before the
/// (k - 1)-th. Exact for small n; above, from the packing's mean and
/// variance, which measured shares of the real seeds follow closely.
double fitting_share(std::int32_t n, std::int32_t k);

/// How many seeds fit, for a share in (0, 1], as a clause of a message:
/// "about 70 % of seeds fit them", "about 1 seed in 300 fits them", or
/// "practically no seed fits them (under 1 in 10^9)".
std::string how_many_fit(double share);

/// Whether `share` is so small that no seed should be looked for.
bool practically_none(double share);

/// A range of seeds from 0 in which about five fit, for a share in (0, 1):
/// its last seed, at least 1000, as 1, 2 or 5 times a power of ten.
std::uint32_t seeds_to_try(double share);

}  // namespace graphgen

#endif  // GRAPHGEN_GENERATOR_FITTING_SHARE_H_
