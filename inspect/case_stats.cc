#include "inspect/case_stats.h"

#include <algorithm>

#include "generator/convert.h"
#include "generator/line_sink.h"

namespace graphgen {

namespace {

// Up to this many groups, the summary lists each of them.
constexpr std::int32_t kMostGroupsListed = 20;

/// The index of the pair {a, b}, a != b, among the pairs of 1..n.
std::uint32_t pair_index(std::int32_t a, std::int32_t b) {
  const auto low = static_cast<std::uint32_t>(std::min(a, b) - 1);
  const auto high = static_cast<std::uint32_t>(std::max(a, b) - 1);
  return high * (high - 1) / 2 + low;
}

/// Reads a label at `at`, stepping past it and the byte after it.
std::int32_t read_label(const char*& at) {
  std::int32_t value = 0;
  for (; *at >= '0' && *at <= '9'; ++at) {
    value = value * 10 + (*at - '0');
  }
  ++at;
  return value;
}

}  // namespace

StatsSink::StatsSink(std::int32_t n, std::int32_t m)
    : BlockSink(kLf, kBlockBytes),
      n_(n),
      parent_(convert<std::size_t>(n + 1)),
      size_(convert<std::size_t>(n + 1), 1),
      degree_(convert<std::size_t>(n + 1), 0) {
  for (std::int32_t v = 0; v <= n; ++v) {
    parent_[at(v)] = v;
  }
  // A pair kept takes 64 bits, itself and its place in the sort; a pair
  // seen as a bit, one, for each pair of labels.
  const std::uint64_t pairs =
      std::uint64_t{convert<std::uint32_t>(n)} * convert<std::uint32_t>(std::max(n - 1, 0)) / 2;
  if (std::uint64_t{64} * convert<std::uint32_t>(std::max(m, 0)) < pairs) {
    kept_pairs_.reserve(convert<std::size_t>(m));
  } else {
    seen_bits_.assign(convert<std::size_t>(pairs / 64 + 1), 0);
  }
}

std::int32_t StatsSink::root(std::int32_t v) {
  while (parent_[at(v)] != v) {
    parent_[at(v)] = parent_[at(parent_[at(v)])];
    v = parent_[at(v)];
  }
  return v;
}

void StatsSink::note_pair(std::int32_t a, std::int32_t b) {
  const std::uint32_t index = pair_index(a, b);
  if (seen_bits_.empty()) {
    kept_pairs_.push_back(index);
    return;
  }
  std::uint64_t& word = seen_bits_[index / 64];
  const std::uint64_t bit = std::uint64_t{1} << (index % 64);
  repeated_ += (word & bit) != 0 ? 1u : 0u;
  word |= bit;
}

void StatsSink::count_kept_repeats() {
  if (kept_pairs_.empty()) {
    return;  // the pairs went to the bits, or were counted
  }
  // A radix sort, 11 bits a pass over the 32 of an index: three passes,
  // each in order through memory.
  constexpr std::uint32_t kDigitBits = 11;
  constexpr std::size_t kDigits = std::size_t{1} << kDigitBits;
  std::vector<std::uint32_t> sorted(kept_pairs_.size());
  for (std::uint32_t shift = 0; shift < 32; shift += kDigitBits) {
    std::vector<std::size_t> start(kDigits + 1, 0);
    for (const std::uint32_t index : kept_pairs_) {
      ++start[((index >> shift) & (kDigits - 1)) + 1];
    }
    for (std::size_t digit = 1; digit <= kDigits; ++digit) {
      start[digit] += start[digit - 1];
    }
    for (const std::uint32_t index : kept_pairs_) {
      sorted[start[(index >> shift) & (kDigits - 1)]++] = index;
    }
    kept_pairs_.swap(sorted);
  }
  for (std::size_t i = 1; i < kept_pairs_.size(); ++i) {
    repeated_ += kept_pairs_[i] == kept_pairs_[i - 1] ? 1u : 0u;
  }
  kept_pairs_.clear();
}

void StatsSink::add_edge(std::int32_t a, std::int32_t b) {
  ++degree_[at(a)];
  ++degree_[at(b)];
  note_pair(a, b);
  std::int32_t ra = root(a);
  std::int32_t rb = root(b);
  if (ra != rb) {
    if (size_[at(ra)] < size_[at(rb)]) {
      std::swap(ra, rb);
    }
    parent_[at(rb)] = ra;
    size_[at(ra)] += size_[at(rb)];
  }
}

bool StatsSink::consume(std::string_view bytes) {
  bytes_ += bytes.size();
  const char* at = bytes.data();
  const char* const end = bytes.data() + bytes.size();
  if (!header_seen_) {
    at = std::find(at, end, '\n') + 1;
    header_seen_ = true;
  }
  while (at < end) {
    const std::int32_t a = read_label(at);
    const std::int32_t b = read_label(at);
    add_edge(a, b);
  }
  return true;
}

std::string StatsSink::text(const CaseParameters& params, const Tables& tables,
                            std::string_view line_end) {
  // Each pair kept is counted once: the count empties them.
  count_kept_repeats();
  std::string text;
  const auto fact = [&text](const std::string& key, std::int64_t value) {
    text += key + " " + std::to_string(value) + "\n";
  };
  fact("n", params.n);
  fact("m", params.m);
  fact("k", params.k);
  // The header and every edge line end in line_end instead of LF.
  const std::uint64_t lines = static_cast<std::uint64_t>(std::max(params.m, 0)) + 1;
  fact("bytes", static_cast<std::int64_t>(bytes_ + (line_end.size() - 1) * lines));
  // Group i's vertices and edges, from the cut tables.
  const auto vertices_of = [&tables](std::int32_t i) {
    return tables.c[at(i)] - tables.c[at(i - 1)];
  };
  const auto edges_of = [&tables](std::int32_t i) { return tables.d[at(i)] - tables.d[at(i - 1)]; };
  if (params.k >= 1) {
    std::int32_t smallest = INT32_MAX, largest = 0, fewest = INT32_MAX, most = 0;
    for (std::int32_t i = 1; i <= params.k; ++i) {
      smallest = std::min(smallest, vertices_of(i));
      largest = std::max(largest, vertices_of(i));
      fewest = std::min(fewest, edges_of(i));
      most = std::max(most, edges_of(i));
    }
    fact("smallest_group_vertices", smallest);
    fact("largest_group_vertices", largest);
    fact("fewest_group_edges", fewest);
    fact("most_group_edges", most);
    if (params.k <= kMostGroupsListed) {
      for (std::int32_t i = 1; i <= params.k; ++i) {
        const std::string group = "group_" + std::to_string(i);
        fact(group + "_vertices", vertices_of(i));
        fact(group + "_edges", edges_of(i));
      }
    }
  }
  // Each repeat of an edge counts towards the degree, as in a multigraph:
  // networkx's Graph, which merges them, finds less.
  std::int64_t components = 0, largest_component = 0, isolated = 0, largest_degree = 0;
  for (std::int32_t v = 1; v <= n_; ++v) {
    if (root(v) == v) {
      ++components;
      largest_component = std::max<std::int64_t>(largest_component, size_[at(v)]);
    }
    isolated += degree_[at(v)] == 0 ? 1 : 0;
    largest_degree = std::max(largest_degree, degree_[at(v)]);
  }
  fact("components", components);
  fact("largest_component_vertices", largest_component);
  fact("isolated_vertices", isolated);
  fact("repeated_edges", convert<std::int64_t>(repeated_));
  fact("largest_degree_with_repeats", largest_degree);
  return text;
}

}  // namespace graphgen
