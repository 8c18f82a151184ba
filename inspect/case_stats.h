#ifndef GRAPHGEN_INSPECT_CASE_STATS_H_
#define GRAPHGEN_INSPECT_CASE_STATS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "generator/run.h"
#include "inspect/block_sink.h"

namespace graphgen {

/// Gathers what a summary of a case says about its edges from the case's
/// lines as they are made: one pass, with the edges seen in at most 8
/// bytes an edge or a bit for each pair of labels, whichever is less.
class StatsSink : public BlockSink {
 public:
  /// For a case of `n` vertices and `m` edges.
  StatsSink(std::int32_t n, std::int32_t m);

  /// The summary, after the whole case: one fact a line, "key value", in
  /// this order: n, m, k; the case's bytes as written with `line_end`, as
  /// `wc -c` counts them; for k >= 1 the smallest and largest group by
  /// vertices and by edges, and for k <= 20 each group's vertices and edges;
  /// the connected components, the largest one's vertices, the isolated
  /// vertices, the edge lines that repeat an earlier edge (either way
  /// round), and the largest degree, each repeat of an edge counted.
  std::string text(const CaseParameters& params, const Tables& tables,
                   std::string_view line_end = kLf);

 protected:
  bool consume(std::string_view bytes) override;

 private:
  std::int32_t root(std::int32_t v);
  void add_edge(std::int32_t a, std::int32_t b);
  /// Counts the edge {a, b} in repeated_ where it came before, or keeps it
  /// to be counted at the end.
  void note_pair(std::int32_t a, std::int32_t b);
  /// The edges kept, sorted, into repeated_.
  void count_kept_repeats();

  std::int32_t n_;           // vertex count
  std::uint64_t bytes_ = 0;  // the case's bytes, with LF line ends
  bool header_seen_ = false;
  std::vector<std::int32_t> parent_;  // union-find over the labels 1..n
  std::vector<std::int32_t> size_;    // a root's component size
  std::vector<std::int64_t> degree_;
  std::uint64_t repeated_ = 0;
  // Edges seen, in whichever takes less memory: for a case with few edges,
  // each edge's pair index, kept to be sorted at the end, which reads
  // memory in order where a table of pairs would miss the cache at each
  // edge; one bit per pair for the others, at most 56 MB.
  std::vector<std::uint32_t> kept_pairs_;
  std::vector<std::uint64_t> seen_bits_;  // empty where the pairs are kept
};

}  // namespace graphgen

#endif  // GRAPHGEN_INSPECT_CASE_STATS_H_
