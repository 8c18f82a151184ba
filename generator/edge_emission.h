#ifndef GRAPHGEN_GENERATOR_EDGE_EMISSION_H_
#define GRAPHGEN_GENERATOR_EDGE_EMISSION_H_

#include <cstdint>
#include <string_view>

#include "generator/line_sink.h"
#include "generator/run.h"

// Whether the build has the AVX2 paths of the draws, which g++ and clang++
// compile on x86-64 as functions of their own; the processor is asked
// before they are used (vector_draws_in_use()).
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define GRAPHGEN_VECTOR_DRAWS 1
#else
#define GRAPHGEN_VECTOR_DRAWS 0
#endif

namespace graphgen {

class LineSink;
class EdgeShuffle;

/// Writes the edge lines of groups 1..k to `out`, group after group. Each edge
/// joins two distinct positions drawn inside its group and is written as
/// their labels, the first draw first; a pair of equal positions is dropped
/// and drawn again. Group i writes d[i] - d[i-1] lines (none when that is 0 or
/// negative). Requires the tables as the cut-point phase leaves them, with
/// every group holding at least two positions.
///
/// Returns false as soon as `out` refuses a line; no draw is made after that.
[[nodiscard]] bool emit_edges(std::int32_t k, const Tables& tables, LineSink& out);

/// Hands the edges that emit_edges() would write to `shuffle`, in that
/// order, drawn as it draws them: the first pass of --shuffle.
void bin_edges(std::int32_t k, const Tables& tables, EdgeShuffle& shuffle);

/// Writes the edge lines of `shuffle`, which bin_edges() filled for the
/// same tables, in its shuffled order, formatted as emit_edges() formats
/// them. Returns false as soon as `out` refuses a line.
[[nodiscard]] bool emit_binned_edges(std::int32_t k, const Tables& tables, EdgeShuffle& shuffle,
                                     LineSink& out);

/// The bytes of the edge lines that emit_edges() would write with
/// `line_end`, drawn as it draws them, without making their text.
[[nodiscard]] std::uint64_t edge_bytes(std::int32_t k, const Tables& tables,
                                       std::string_view line_end);

/// Whether the edge draws take the AVX2 path: where the build has it, the
/// processor runs it and it is allowed. Both paths draw the same positions.
bool vector_draws_in_use();
/// Allows the AVX2 path, as by default, or keeps to the portable one: for
/// the test that holds the two against each other.
void allow_vector_draws(bool allowed);

/// The positions of the first edge that emit_edges() draws for a group of
/// the positions 1..n1, drawn from the stream where it stands, which is left
/// there: for a caller that looks for a case by its first edge line without
/// making the case.
void first_edge(std::int32_t n1, std::int32_t& a, std::int32_t& b);

}  // namespace graphgen

#endif  // GRAPHGEN_GENERATOR_EDGE_EMISSION_H_
