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

RunOutcome write_error(const LineSink& out) {
  const std::string reason = out.error_message();
  return {ExitStatus::kIoError, reason.empty() ? reason : "write error: " + reason};
}

}  // namespace

RunOutcome prepare(const CaseParameters& params, Tables& tables, std::uint32_t state,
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

RunOutcome write_case(const CaseParameters& params, const Tables& tables, LineSink& out) {
  if (!out.write_line(Line(params.n, params.m).view()) || !emit_edges(params.k, tables, out) ||
      !out.flush()) {
    return write_error(out);
  }
  return {ExitStatus::kSuccess, {}};
}

RunOutcome generate(const CaseParameters& params, LineSink& out, Tables& tables,
                    std::uint32_t state, const WrappedLiterals& wrapped) {
  RunOutcome prepared = prepare(params, tables, state, wrapped);
  return prepared.status == ExitStatus::kSuccess ? write_case(params, tables, out) : prepared;
}

RunOutcome run(ByteSource& input, LineSink& out, Tables& tables) {
  const ParameterRead read = read_parameters(input);
  input.finish();
  if (read.outcome.status != ExitStatus::kSuccess) {
    return read.outcome;
  }
  return generate(read.params, out, tables, kDefaultState, read.wrapped);
}

RunOutcome write_text(std::string_view text, LineSink& out) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::size_t size = end == std::string_view::npos ? text.size() : end + 1;
    if (!out.write_line(text.substr(0, size))) {
      return write_error(out);
    }
    text.remove_prefix(size);
  }
  if (!out.flush()) {
    return write_error(out);
  }
  return {ExitStatus::kSuccess, {}};
}

}  // namespace graphgen
