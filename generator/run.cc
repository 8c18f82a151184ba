#include "generator/run.h"

#include <algorithm>

#include "generator/case_limits.h"
#include "generator/edge_emission.h"
#include "generator/edge_shuffle.h"
#include "generator/fitting_share.h"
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

namespace {

/// Whether the first edge that a group of positions 1..n1 draws from the
/// stream as it stands joins the two labels, in that order.
bool first_edge_joins(const Tables& tables, std::int32_t n1, std::int32_t first_label,
                      std::int32_t second_label) {
  std::int32_t a = 0;
  std::int32_t b = 0;
  first_edge(n1, a, b);
  return tables.x[at(a)] == first_label && tables.x[at(b)] == second_label;
}

/// prepare() for `params`, then `visit`: whether it said stop.
bool visit_prepared(const CaseParameters& params, std::uint32_t state, Tables& tables,
                    const std::function<bool(const CaseParameters&)>& visit) {
  return prepare(params, tables, state).ok() && visit(params);
}

}  // namespace

bool visit_cases_starting_with(CaseParameters params, std::uint32_t state, std::int32_t first_label,
                               std::int32_t second_label, Tables& tables,
                               const std::function<bool(const CaseParameters&)>& visit) {
  if (params.m == 0) {
    for (params.k = 0; params.k <= 1; ++params.k) {
      if (visit_prepared(params, state, tables, visit)) {
        return true;
      }
    }
    return false;
  }
  seed_stream(state);
  fill_labels(params.n, tables);
  shuffle_labels(params.n, tables);
  std::int32_t farther = 0;  // the farther position of the two labels
  for (std::int32_t position = 1; position <= params.n; ++position) {
    const std::int32_t label = tables.x[at(position)];
    if (label == first_label || label == second_label) {
      farther = position;
    }
  }
  // A visit's prepare() makes the same labelling again: it stays.
  std::uint32_t after_cuts = stream_state();
  params.k = 1;
  if (check_limits(params).empty() &&
      first_edge_joins(tables, params.n, first_label, second_label) &&
      visit_prepared(params, state, tables, visit)) {
    return true;
  }
  VertexCuts cuts(params.n);
  for (params.k = 2; params.k <= kMaxK; ++params.k) {
    seed_stream(after_cuts);
    if (!cuts.next() || cuts.smallest() < farther) {
      return false;
    }
    after_cuts = stream_state();
    if (!check_limits(params).empty()) {
      continue;
    }
    draw_edge_cut_points(params.m, params.k, tables);
    if (first_edge_joins(tables, cuts.smallest(), first_label, second_label) &&
        visit_prepared(params, state, tables, visit)) {
      return true;
    }
  }
  return false;
}

Outcome prepare_fitting(const CaseParameters& params, Tables& tables, std::uint32_t& state,
                        const WrappedLiterals& wrapped, std::uint32_t tries) {
  if (check_limits(params, wrapped).empty() && !seed_fits(params, state) &&
      !practically_none(fitting_share(params.n, params.k))) {
    std::uint32_t next = state;
    std::uint32_t tried = 1;
    for (; tried < tries; ++tried) {
      next = next >= kLargestSeed ? 0u : next + 1u;
      if (seed_fits(params, next)) {
        break;
      }
    }
    if (tried >= tries) {
      return Outcome::rejected("none of the " + std::to_string(tries) + " seeds from " +
                               std::to_string(state) + " up fits " + std::to_string(params.k) +
                               " groups in " + std::to_string(params.n) + " vertices; " +
                               how_often_seeds_fit(params));
    }
    state = next;
  }
  return prepare(params, tables, state, wrapped);
}

Outcome prepare_case(const CaseParameters& params, Tables& tables, std::uint32_t& state,
                     bool fit_next, const WrappedLiterals& wrapped) {
  return fit_next ? prepare_fitting(params, tables, state, wrapped)
                  : prepare(params, tables, state, wrapped);
}

std::uint64_t case_bytes(const CaseParameters& params, const Tables& tables,
                         std::string_view line_end) {
  const std::string_view header = Line(params.n, params.m).view();  // ends in "\n"
  return header.size() - 1 + line_end.size() + edge_bytes(params.k, tables, line_end);
}

std::string shuffle_refusal(const CaseParameters& params) {
  if (params.m <= kMostShuffledLines) {
    return {};
  }
  return "--shuffle holds the edge lines in memory, 4 bytes each, and takes at most " +
         std::to_string(kMostShuffledLines) + " (2^27), not " + std::to_string(params.m);
}

namespace {

/// The header line, and then the edge lines that `edges(out)` writes.
template <typename Edges>
Outcome write_lines(const CaseParameters& params, LineSink& out, Edges edges) {
  // The header line, and m edge lines of two labels, a space and a line end.
  constexpr std::uint64_t kMostHeaderBytes = 25;
  out.expect(kMostHeaderBytes +
             std::uint64_t{kMostEdgeLineBytes} * static_cast<std::uint64_t>(std::max(params.m, 0)));
  if (!out.write_line(Line(params.n, params.m).view()) || !edges(out) || !out.flush()) {
    return Outcome::io_error(out.error_message());
  }
  return Outcome::success();
}

}  // namespace

Outcome write_case(const CaseParameters& params, const Tables& tables, LineSink& out,
                   const EdgeOrder& order) {
  if (!order.shuffled) {
    return write_lines(params, out, [&](LineSink& to) { return emit_edges(params.k, tables, to); });
  }
  // Every edge is drawn and held before the header goes out: running out of
  // memory on the way leaves nothing written.
  EdgeShuffle shuffle(std::max(params.m, 0),
                      shuffle_stream_of(params.n, params.m, params.k, order.seed),
                      order.hold_edges);
  bin_edges(params.k, tables, shuffle);
  return write_lines(
      params, out, [&](LineSink& to) { return emit_binned_edges(params.k, tables, shuffle, to); });
}

Outcome generate(const CaseParameters& params, LineSink& out, Tables& tables, std::uint32_t state,
                 const WrappedLiterals& wrapped) {
  Outcome prepared = prepare(params, tables, state, wrapped);
  return prepared.status == ExitStatus::kSuccess ? write_case(params, tables, out) : prepared;
}

}  // namespace graphgen
