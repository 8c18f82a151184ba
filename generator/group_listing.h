#ifndef GRAPHGEN_GENERATOR_GROUP_LISTING_H_
#define GRAPHGEN_GENERATOR_GROUP_LISTING_H_

#include <cstdint>
#include <vector>

#include "generator/line_sink.h"
#include "generator/outcome.h"
#include "generator/run.h"

namespace graphgen {

/// The labels of group i (1..k) of a prepared case, positions
/// c[i-1]+1..c[i], in increasing order.
std::vector<std::int16_t> group_labels(std::int32_t i, const Tables& tables);

/// Writes the hidden groups of a prepared case: k lines, the i-th holding
/// the labels of group i (positions c[i-1]+1..c[i]) in increasing order,
/// separated by single spaces, then a flush. With k >= 1 every label 1..n
/// stands in exactly one line; with k = 0 nothing is written. On failure the message is the sink's
/// reason.
[[nodiscard]] Outcome write_groups(std::int32_t k, const Tables& tables, LineSink& out);

}  // namespace graphgen

#endif  // GRAPHGEN_GENERATOR_GROUP_LISTING_H_
