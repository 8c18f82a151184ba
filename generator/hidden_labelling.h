#ifndef GRAPHGEN_GENERATOR_HIDDEN_LABELLING_H_
#define GRAPHGEN_GENERATOR_HIDDEN_LABELLING_H_

#include <cstdint>

#include "generator/run.h"

namespace graphgen {

/// Number of swaps, whatever n is: every run draws exactly this many values
/// before its first cut point.
inline constexpr std::int32_t kLabelSwaps = 10000;

/// Sets x[1..n] to the identity labelling 1..n. Requires 1 <= n <= 30000.
void fill_labels(std::int32_t n, Tables& tables);

/// Hides the groups behind the labels: kLabelSwaps times, draws a position in
/// 1..n and swaps its label with the label of position n. Requires
/// 1 <= n <= 30000; x[1..n] stays a permutation of 1..n.
void shuffle_labels(std::int32_t n, Tables& tables);

}  // namespace graphgen

#endif  // GRAPHGEN_GENERATOR_HIDDEN_LABELLING_H_
