#include "generator/run.h"

#include "generator/case_limits.h"
#include "generator/edge_emission.h"
#include "generator/group_cut_points.h"
#include "generator/hidden_labelling.h"
#include "generator/input_format.h"
#include "generator/output_format.h"
#include "random_source/random_source.h"

namespace graphgen {

namespace {

/// Every run starts the stream here, so a case depends on its three numbers alone.
constexpr std::int16_t kSeed = 2003;

RunOutcome write_error(const LineSink& out) {
  return {ExitStatus::kIoError, "write error: " + out.error_message()};
}

}  // namespace

RunOutcome generate(const CaseParameters& params, LineSink& out, Tables& tables) {
  std::string refusal = check_limits(params);
  if (!refusal.empty()) {
    return {ExitStatus::kRejected, std::move(refusal)};
  }
  const auto [n, m, k] = params;
  srand(kSeed);
  fill_labels(n, tables);
  shuffle_labels(n, tables);
  // The draws never depend on what is written, so every draw that can refuse
  // the input is made before the header line: a refused run writes nothing.
  if (const std::int32_t stuck = draw_vertex_cuts(n, k, tables); stuck != 0) {
    return {ExitStatus::kRejected, describe_no_room(params, stuck)};
  }
  draw_edge_cuts(m, k, tables);
  if (!out.write_line(Line(n, m).view())) {
    return write_error(out);
  }
  if (!emit_edges(k, tables, out)) {
    return write_error(out);
  }
  return {ExitStatus::kSuccess, {}};
}

RunOutcome run(ByteSource& input, LineSink& out, Tables& tables) {
  const ParameterRead read = read_parameters(input);
  if (read.failure != ReadFailure::kNone) {
    const ExitStatus status =
        read.failure == ReadFailure::kReadError ? ExitStatus::kIoError : ExitStatus::kRejected;
    return {status, describe_failure(read)};
  }
  return generate(read.params, out, tables);
}

}  // namespace graphgen
