#ifndef GRAPHGEN_GENERATOR_CASE_LIMITS_H_
#define GRAPHGEN_GENERATOR_CASE_LIMITS_H_

#include <cstdint>
#include <string>

#include "generator/run.h"

namespace graphgen {

inline constexpr std::int32_t kMaxGroupedM = 32768;  // edge cut points are formed in 16 bits

/// Checks the limits that can be decided before any draw. Returns an empty
/// string when `params` may be generated, otherwise one line naming the
/// parameter, the value read and what is accepted.
///
/// Accepted: k = 0 with m = 0 (the header line only); k = 1 with m >= 0 (n >= 2 when m >= 1);
/// 2 <= k <= 200 with k + 1 <= m <= 32768 and n >= 5 (k = 2) or n >= 7
/// (k >= 3); always 1 <= n <= 30000. Below n = 7k - 7 a run may still find no
/// room for a vertex cut point; draw_vertex_cuts() tells, and
/// describe_no_room() words it.
/// A value that wrapped is shown as typed, from `wrapped`, and as read.
[[nodiscard]] std::string check_limits(const CaseParameters& params,
                                       const WrappedLiterals& wrapped = {});

/// The message for a run whose groups found no room with the stream started
/// at `seed`: how often another seed fits them, and that n >= 7k - 7 always
/// does.
std::string describe_no_room(const CaseParameters& params, std::uint32_t seed,
                             const WrappedLiterals& wrapped = {});

/// How often a seed fits the groups of `params`, which are within the
/// limits, with a command that lists some where they are not practically
/// none, and the n that fits them with every seed: a clause of a message.
std::string how_often_seeds_fit(const CaseParameters& params);

}  // namespace graphgen

#endif  // GRAPHGEN_GENERATOR_CASE_LIMITS_H_
