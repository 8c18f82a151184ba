#include "generator/run.h"

#include <algorithm>

#include "generator/case_limits.h"
#include "generator/edge_emission.h"
#include "generator/group_cut_points.h"
#include "generator/hidden_labelling.h"
#include "generator/output_format.h"
#include "random_source/random_source.h"

namespace graphgen {

Outcome prepare(const CaseParameters& params, Tables& tables, std::uint32_t state,
                const WrappedLiterals& wrapped) {
  std::string refusal = check_limits(params, wrapped);
  if (!refusal.empty()) {
    return {ExitStatus::kRejected, std::move(refusal)};
  }
  const auto [n, m, k] = params;
  seed_stream(state);
  fill_labels(n, tables);
  shuffle_labels(n, tables);
  // The draws never depend on what is written, so every draw that can refuse
  // the input is made before the header line: a refused run writes nothing.
  if (draw_vertex_cuts(n, k, tables) != 0) {
    return {ExitStatus::kRejected, describe_no_room(params, state, wrapped)};
  }
  draw_edge_cuts(m, k, tables);
  return {ExitStatus::kSuccess, {}};
}

bool seed_fits(const CaseParameters& params, std::uint32_t state) {
  constexpr Jump kPastLabels = jump(static_cast<unsigned>(kLabelSwaps));
  seed_stream(state * kPastLabels.multiplier + kPastLabels.increment);
  VertexCuts cuts(params.n);
  for (std::int32_t i = 1; i <= params.k - 1; ++i) {
    if (!cuts.next()) {
      return false;
    }
  }
  return true;
}

Outcome write_case(const CaseParameters& params, const Tables& tables, LineSink& out) {
  // The header line, and m edge lines of two labels, a space and a line end.
  constexpr std::uint64_t kMostHeaderBytes = 25;
  out.expect(kMostHeaderBytes +
             std::uint64_t{kMostEdgeLineBytes} * static_cast<std::uint64_t>(std::max(params.m, 0)));
  if (!out.write_line(Line(params.n, params.m).view()) || !emit_edges(params.k, tables, out) ||
      !out.flush()) {
    return Outcome::io_error(out.error_message());
  }
  return Outcome::success();
}

Outcome generate(const CaseParameters& params, LineSink& out, Tables& tables, std::uint32_t state,
                 const WrappedLiterals& wrapped) {
  Outcome prepared = prepare(params, tables, state, wrapped);
  return prepared.status == ExitStatus::kSuccess ? write_case(params, tables, out) : prepared;
}

}  // namespace graphgen
