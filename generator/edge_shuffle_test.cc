#include "generator/edge_shuffle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace graphgen {
namespace {

using Edge = std::pair<std::int32_t, std::int32_t>;

/// The order the shuffle promises, written as plainly as it is said: a bin
/// and a turn for each edge from one 32-bit value, then Fisher-Yates over
/// each bin in turn, from the same stream.
std::vector<Edge> model_order(const std::vector<Edge>& edges, ShuffleStream stream) {
  const std::uint32_t bits = EdgeShuffle::bin_bits(static_cast<std::int32_t>(edges.size()));
  std::vector<std::vector<Edge>> bins(std::size_t{1} << bits);
  for (const Edge& edge : edges) {
    const std::uint32_t value = stream.next32();
    const std::size_t bin = bits == 0 ? 0 : value >> (32 - bits);
    bins[bin].push_back((value & 1u) != 0 ? Edge{edge.second, edge.first} : edge);
  }
  std::vector<Edge> order;
  for (std::vector<Edge>& bin : bins) {
    for (std::size_t i = bin.size(); i-- > 1;) {
      std::swap(bin[i], bin[stream.below(static_cast<std::uint32_t>(i + 1))]);
    }
    order.insert(order.end(), bin.begin(), bin.end());
  }
  return order;
}

std::vector<Edge> shuffled(const std::vector<Edge>& edges, const ShuffleStream& stream,
                           MemoryHint hint = nullptr) {
  EdgeShuffle shuffle(static_cast<std::int32_t>(edges.size()), stream, hint);
  for (const Edge& edge : edges) {
    shuffle.add(edge.first, edge.second);
  }
  std::vector<Edge> order;
  for (std::size_t bin = 0; bin < shuffle.bin_count(); ++bin) {
    std::size_t count = 0;
    const std::uint32_t* pairs = shuffle.shuffled_bin(bin, count);
    for (std::size_t i = 0; i < count; ++i) {
      order.emplace_back(EdgeShuffle::first_of(pairs[i]), EdgeShuffle::second_of(pairs[i]));
    }
  }
  return order;
}

/// `count` edges between positions of 1..30000, from a plain generator.
std::vector<Edge> some_edges(std::size_t count) {
  std::vector<Edge> edges;
  std::uint32_t state = 1;
  for (std::size_t i = 0; i < count; ++i) {
    state = state * 1103515245u + 12345u;
    const auto a = static_cast<std::int32_t>((state >> 8) % 30000u) + 1;
    state = state * 1103515245u + 12345u;
    const auto b = static_cast<std::int32_t>((state >> 8) % 30000u) + 1;
    edges.emplace_back(a, b);
  }
  return edges;
}

TEST(EdgeShuffle, BinsHoldFrom2To14To2To15EdgesEach) {
  const std::array<std::pair<std::int32_t, std::uint32_t>, 7> cases = {{{0, 0},
                                                                        {1, 0},
                                                                        {32768, 0},
                                                                        {32769, 1},
                                                                        {65536, 1},
                                                                        {10000000, 9},
                                                                        {kMostShuffledLines, 12}}};
  for (const auto& [m, bits] : cases) {
    EXPECT_EQ(EdgeShuffle::bin_bits(m), bits) << m;
  }
}

TEST(EdgeShuffle, OrdersAsTheBinsAndFisherYatesSay) {
  // One bin, two bins, and four bins of far more edges than a chunk holds.
  for (const std::size_t count : {0u, 1u, 2u, 1025u, 32768u, 40000u, 100000u}) {
    const std::vector<Edge> edges = some_edges(count);
    const ShuffleStream stream = shuffle_stream_of(30000, static_cast<std::int32_t>(count), 1, 5);
    EXPECT_EQ(shuffled(edges, stream), model_order(edges, stream)) << count;
  }
}

/// The memory that the last scribbling_hint() was given.
std::size_t hinted_bytes = 0;

/// A hint that fills the memory it is given with garbage, as only memory
/// that no edge has reached yet may be: the edges come out as they would
/// without it only where it comes before them, on all of their memory.
void scribbling_hint(void* data, std::size_t size) {
  std::memset(data, 0xA5, size);
  hinted_bytes = size;
}

TEST(EdgeShuffle, GivesTheHintAllTheEdgesMemoryBeforeAnyEdge) {
  for (const std::size_t count : {1u, 40000u, 100000u}) {
    const std::vector<Edge> edges = some_edges(count);
    const ShuffleStream stream = shuffle_stream_of(30000, static_cast<std::int32_t>(count), 1, 9);
    hinted_bytes = 0;
    EXPECT_EQ(shuffled(edges, stream, scribbling_hint), model_order(edges, stream)) << count;
    EXPECT_GE(hinted_bytes, count * sizeof(std::uint32_t)) << count;
  }
}

TEST(EdgeShuffle, GivesEveryOrderOfThreeEdgesAsOften) {
  // 6000 shuffles of three edges: each of the 6 orders about 1000 times. A
  // draw below(i) instead of below(i+1) would never leave an edge in place.
  const std::vector<Edge> edges = {{1, 2}, {3, 4}, {5, 6}};
  std::map<std::vector<Edge>, int> seen;
  for (std::uint64_t state = 0; state < 6000; ++state) {
    std::vector<Edge> order = shuffled(edges, ShuffleStream(state * 7919u));
    for (Edge& edge : order) {
      edge = {std::min(edge.first, edge.second), std::max(edge.first, edge.second)};
    }
    ++seen[order];
  }
  ASSERT_EQ(seen.size(), 6u);
  for (const auto& [order, times] : seen) {
    EXPECT_GT(times, 850);
    EXPECT_LT(times, 1150);
  }
}

}  // namespace
}  // namespace graphgen
