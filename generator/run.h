#ifndef GRAPHGEN_GENERATOR_RUN_H_
#define GRAPHGEN_GENERATOR_RUN_H_

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "generator/edge_shuffle.h"
#include "generator/line_sink.h"
#include "generator/outcome.h"

namespace graphgen {

/// The three numbers that define a test case, exactly as read.
struct CaseParameters {
  std::int32_t n;  // vertex count
  std::int32_t m;  // edge count
  std::int32_t k;  // group count
};

/// The literals of n, m and k as typed, for those whose value does not fit
/// 32 signed bits and so wrapped; empty for the others. A long literal is
/// kept cut short, ending in "...". Refusals show them beside the value.
using WrappedLiterals = std::array<std::string, 3>;

/// A run with no seed given starts the random stream with srand(kSeed), so
/// that a case depends on its three numbers alone.
inline constexpr std::int16_t kSeed = 2003;

/// The stream's state after srand(kSeed): where a run starts by default. A
/// seed given on the command line replaces it, as the whole 32-bit state.
inline constexpr std::uint32_t kDefaultState = static_cast<std::uint16_t>(kSeed);

/// The largest n and k: the tables below hold one entry more, for entry 0.
inline constexpr std::int32_t kMaxN = 30000;
inline constexpr std::int32_t kMaxK = 200;

/// A cut table: entries 0..k of a run with k groups.
using CutTable = std::array<std::int32_t, kMaxK + 1>;

/// Every table a run works on. Fixed sizes: they set the largest n and k.
struct Tables {
  std::array<std::int16_t, kMaxN + 1> x;  // label of each vertex position 1..n; entry 0 unused
  CutTable c;                             // vertex cuts: group i holds positions c[i-1]+1..c[i]
  CutTable d;                             // edge cuts: group i receives d[i]-d[i-1] edges
};

/// A table index from a signed counter that the caller knows is in range:
/// only converts, and asserts the range where assertions are on (the
/// sanitizer build). Every table has at most kMaxN + 1 entries.
constexpr std::size_t at(std::int32_t index) {
  assert(index >= 0 && index <= kMaxN);
  return static_cast<std::size_t>(index);
}

/// prepare(), then write_case(): the whole case, or why it is refused.
[[nodiscard]] Outcome generate(const CaseParameters& params, LineSink& out, Tables& tables,
                               std::uint32_t state = kDefaultState,
                               const WrappedLiterals& wrapped = {});

/// Checks `params`, which may hold any values, then starts the random
/// stream at `state` and makes every draw that can refuse them: `tables`
/// then holds the labelling and both cut tables. kSuccess, or the refusal,
/// which shows each value with its literal from `wrapped`, if any. Nothing
/// is written, so a refused run has nothing to take back.
[[nodiscard]] Outcome prepare(const CaseParameters& params, Tables& tables,
                              std::uint32_t state = kDefaultState,
                              const WrappedLiterals& wrapped = {});

/// The largest seed, 2^31 - 1 (bit 31 of the state never reaches a draw);
/// the one after it is 0.
inline constexpr std::uint32_t kLargestSeed = 2147483647u;
/// How many seeds prepare_fitting() tries at most, from the one given: at
/// a few microseconds each, seconds at the most.
inline constexpr std::uint32_t kFittingTries = 1000000u;

/// prepare() for the first seed from `state` up whose draws fit the groups
/// of `params`, after kLargestSeed 0, which `state` then holds: the case
/// that --fit=next makes. A seed that fits is taken as it is. Where no seed
/// fits, or practically none does (under 1 in 10^9), the refusal is
/// prepare()'s for `state`; where none of kFittingTries seeds fits, it says
/// so (`tries` stands in for it in tests). Each seed tried costs only its
/// cut points' draws.
[[nodiscard]] Outcome prepare_fitting(const CaseParameters& params, Tables& tables,
                                      std::uint32_t& state, const WrappedLiterals& wrapped = {},
                                      std::uint32_t tries = kFittingTries);

/// prepare_fitting() where `fit_next` (--fit=next), prepare() otherwise;
/// `state` ends as the seed of the case prepared.
[[nodiscard]] Outcome prepare_case(const CaseParameters& params, Tables& tables,
                                   std::uint32_t& state, bool fit_next,
                                   const WrappedLiterals& wrapped = {});

/// Whether the vertex cut points of `params`, within the limits, find room
/// with the stream started at `state`, as prepare() finds: the labelling's
/// draws are jumped over, not made, as the cut points depend only on the
/// stream after them, and nothing is written into any table.
[[nodiscard]] bool seed_fits(const CaseParameters& params, std::uint32_t state);

/// For the labelling that `state` makes, the cases of params.n, params.m and
/// `state` that may start with the edge line "first_label second_label",
/// one a k in increasing order, each prepared into `tables` and handed to
/// `visit`, until `visit` returns true: then this returns true too. With
/// m = 0 these are k = 0 and 1, whose cases have no edge line. Any other k
/// is skipped without being made when its limits refuse it or when the
/// first edge, which group 1 draws, joins other labels; and once group 1
/// ends before either label's position, it does for every larger k, and the
/// walk ends. params.k is not read. The labelling is made once for all the
/// tries of a seed, and the vertex cut points once for all k: `visit` may
/// write the case, or prepare it again with `state`, but must leave that
/// labelling in `tables`.
bool visit_cases_starting_with(CaseParameters params, std::uint32_t state, std::int32_t first_label,
                               std::int32_t second_label, Tables& tables,
                               const std::function<bool(const CaseParameters&)>& visit);

/// The bytes of the case that prepare() accepted into `tables`, written
/// with `line_end`, as `wc -c` counts them: from its draws, made as
/// write_case() makes them, and the lengths of the labels, without the text.
[[nodiscard]] std::uint64_t case_bytes(const CaseParameters& params, const Tables& tables,
                                       std::string_view line_end);

/// How a case's edge lines are ordered: as drawn, group after group, or,
/// for --shuffle, in the random order of the case's second stream, which
/// n, m, k and the seed the case was prepared with start.
struct EdgeOrder {
  bool shuffled = false;
  std::uint32_t seed = kDefaultState;  // where prepare() started the first stream
  /// Called on the memory that will hold a shuffled case's edges, before
  /// any is written there: the caller's hint to the system (large pages),
  /// or none.
  MemoryHint hold_edges = nullptr;

  static EdgeOrder drawn() { return {}; }
};

/// Empty where a case of `params` can be shuffled, and otherwise why not:
/// --shuffle holds its edges in memory, and takes so many only.
std::string shuffle_refusal(const CaseParameters& params);

/// Writes the case that prepare() accepted into `tables`: the header line,
/// the edge lines in `order`, and a flush. On failure the message is the
/// sink's reason, which is empty when the run should end quietly. A
/// shuffled case is held whole before its first line goes out, which
/// shuffle_refusal() bounds, and where that memory cannot be had,
/// std::bad_alloc leaves before anything is written.
[[nodiscard]] Outcome write_case(const CaseParameters& params, const Tables& tables, LineSink& out,
                                 const EdgeOrder& order = EdgeOrder::drawn());

}  // namespace graphgen

#endif  // GRAPHGEN_GENERATOR_RUN_H_
