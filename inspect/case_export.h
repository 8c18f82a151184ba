#ifndef GRAPHGEN_INSPECT_CASE_EXPORT_H_
#define GRAPHGEN_INSPECT_CASE_EXPORT_H_

// The case and its hidden groups in the formats of other tools: Graphviz
// DOT, for a picture, and networkx's node-link JSON.

#include <cstdint>
#include <string>
#include <string_view>

#include "generator/line_sink.h"
#include "generator/outcome.h"
#include "generator/run.h"

namespace graphgen {

/// What --export writes.
enum class ExportFormat {
  kDot,   // Graphviz DOT: each group a cluster
  kJson,  // node-link JSON, as networkx.node_link_graph() reads it
};

/// The format named `name` ("dot", "json"), into `format`; false for none.
bool find_export_format(std::string_view name, ExportFormat& format);

/// The most edges an export holds: more are past what Graphviz lays out
/// and networkx holds in memory in reasonable time, and are refused.
inline constexpr std::int32_t kMostExportedEdges = 1000000;

/// Empty where the case of `params` can be exported, and otherwise why not.
std::string export_refusal(const CaseParameters& params);

/// Writes the case that prepare() accepted into `tables`, made with `seed`
/// and its edge lines in `order`, as `format`, with LF line ends: the
/// vertices by label, with their groups, then the edges as the case has
/// them, in its order, repeated ones repeated. The caption names the case
/// by its parameter line, the seed of `order` and --shuffle where it is
/// shuffled. Ends with a flush; on failure the message is the sink's
/// reason.
[[nodiscard]] Outcome write_export(ExportFormat format, const CaseParameters& params,
                                   const Tables& tables, const EdgeOrder& order, LineSink& out);

}  // namespace graphgen

#endif  // GRAPHGEN_INSPECT_CASE_EXPORT_H_
