#include "generator/edge_shuffle.h"

#include <algorithm>
#include <cstring>

#include "generator/convert.h"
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
    : stream_(stream), waiting_(), bits_(bin_bits(m)), next_slot_(std::size_t{1} << bits_) {
  // A bin has its full chunks and one more, with room left in it or none
  // yet used, so this many always suffice; slots are numbered in 32 bits.
  const std::size_t chunks = static_cast<std::size_t>(m) / kChunkEdges + next_slot_.size();
  pool_.reset(new std::uint32_t[chunks * kChunkEdges]);
  if (hint != nullptr) {
    hint(pool_.get(), chunks * kChunkEdges * sizeof(std::uint32_t));
  }
  next_chunk_.resize(chunks);
  tail_.resize(next_slot_.size());
  full_.assign(next_slot_.size(), 0);
  // Bin i starts in chunk i.
  for (std::size_t index = 0; index < next_slot_.size(); ++index) {
    tail_[index] = convert<std::uint32_t>(index);
    next_slot_[index] = tail_[index] * kChunkEdges;
  }
  free_chunk_ = convert<std::uint32_t>(next_slot_.size());
}

void EdgeShuffle::bin_waiting() {
  std::uint32_t values[kEdgesAtOnce];
  next32_each(stream_, waiting_count_, values);
  // Locals, which the stores into the pool cannot change.
  std::uint32_t* const pool = pool_.get();
  std::uint32_t* const next_slot = next_slot_.data();
  const std::uint32_t bits = bits_;
  for (std::size_t t = 0; t < waiting_count_; ++t) {
    const std::uint32_t value = values[t];
    // The upper bits as a bin, without a shift by 32 where there is one bin.
    const auto index = convert<std::size_t>((std::uint64_t{value} << bits) >> 32);
    // Turned round by a rotation of 16 bits or none, as a branch on a bit
    // that is as often 0 as 1 would be mispredicted half the time.
    const std::uint32_t pair = waiting_[t];
    const std::uint32_t turn = (value & 1u) << 4;
    const std::uint32_t slot = next_slot[index];
    pool[slot] = pair << turn | pair >> ((32u - turn) & 31u);
    // Each bin's next slot an index rather than a cursor and a limit: a
    // quarter of the memory, which the bins' random turns keep in the cache.
    next_slot[index] = slot + 1;
    if (((slot + 1) & (kChunkEdges - 1)) == 0) {
      next_chunk(index);
    }
  }
  waiting_count_ = 0;
}

void EdgeShuffle::next_chunk(std::size_t index) {
  next_chunk_[tail_[index]] = free_chunk_;
  tail_[index] = free_chunk_++;
  ++full_[index];
  next_slot_[index] = tail_[index] * kChunkEdges;
}

const std::uint32_t* EdgeShuffle::shuffled_bin(std::size_t index, std::size_t& count) {
  if (index == 0) {
    bin_waiting();
  }
  const std::size_t in_last = next_slot_[index] & (kChunkEdges - 1);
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
