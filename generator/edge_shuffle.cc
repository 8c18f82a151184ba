#include "generator/edge_shuffle.h"

#include <algorithm>
#include <cstring>

#include "generator/shuffle_draws.h"

namespace graphgen {

std::uint32_t EdgeShuffle::bin_bits(std::int32_t m) {
  std::uint32_t bits = 0;
  while (std::int64_t{m} > (std::int64_t{1} << (bits + 15))) {
    ++bits;
  }
  return bits;
}

EdgeShuffle::EdgeShuffle(std::int32_t m, const ShuffleStream& stream, MemoryHint hint)
    : stream_(stream), bits_(bin_bits(m)), bins_(std::size_t{1} << bits_) {
  // A bin fills all its chunks but its last, so this many always suffice.
  const std::size_t chunks = static_cast<std::size_t>(m) / kChunkEdges + bins_.size();
  pool_.reset(new std::uint32_t[chunks * kChunkEdges]);
  if (hint != nullptr) {
    hint(pool_.get(), chunks * kChunkEdges * sizeof(std::uint32_t));
  }
  next_chunk_.resize(chunks);
  tail_.resize(bins_.size());
  full_.assign(bins_.size(), 0);
  // Bin i starts in chunk i.
  for (std::size_t index = 0; index < bins_.size(); ++index) {
    tail_[index] = convert<std::uint32_t>(index);
    bins_[index].cursor = chunk_start(tail_[index]);
    bins_[index].limit = bins_[index].cursor + kChunkEdges;
  }
  free_chunk_ = convert<std::uint32_t>(bins_.size());
}

void EdgeShuffle::next_chunk(std::size_t index) {
  next_chunk_[tail_[index]] = free_chunk_;
  tail_[index] = free_chunk_++;
  ++full_[index];
  bins_[index].cursor = chunk_start(tail_[index]);
  bins_[index].limit = bins_[index].cursor + kChunkEdges;
}

const std::uint32_t* EdgeShuffle::shuffled_bin(std::size_t index, std::size_t& count) {
  const std::size_t in_last =
      kChunkEdges - static_cast<std::size_t>(bins_[index].limit - bins_[index].cursor);
  count = std::size_t{full_[index]} * kChunkEdges + in_last;
  if (scratch_.size() < count) {
    scratch_.resize(count);
  }
  std::uint32_t* const edges = scratch_.data();
  std::size_t gathered = 0;
  for (auto chunk = convert<std::uint32_t>(index); gathered < count; chunk = next_chunk_[chunk]) {
    const std::size_t take = std::min<std::size_t>(kChunkEdges, count - gathered);
    std::memcpy(edges + gathered, chunk_start(chunk), take * sizeof(std::uint32_t));
    gathered += take;
  }
  // The draws of a stretch of steps are made together, then its swaps.
  constexpr std::size_t kStretch = 256;
  std::uint32_t drawn[kStretch];
  for (std::size_t i = count; i > 1;) {
    const std::size_t stretch = std::min(kStretch, i - 1);
    draw_below_each(stream_, convert<std::uint32_t>(i), stretch, drawn);
    for (std::size_t t = 0; t < stretch; ++t) {
      std::swap(edges[i - 1 - t], edges[drawn[t]]);
    }
    i -= stretch;
  }
  return edges;
}

}  // namespace graphgen
