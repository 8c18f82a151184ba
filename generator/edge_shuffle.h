#ifndef GRAPHGEN_GENERATOR_EDGE_SHUFFLE_H_
#define GRAPHGEN_GENERATOR_EDGE_SHUFFLE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "random_source/shuffle_stream.h"

namespace graphgen {

/// The most edge lines --shuffle takes. They are held in memory before the
/// first is written, 4 bytes each and at most 4 KiB a bin more: about 530
/// MiB for this many.
inline constexpr std::int32_t kMostShuffledLines = std::int32_t{1} << 27;

/// A hint to the system on fresh memory `data`..`data + size` that is
/// about to be filled, such as a request for large pages: only a hint,
/// which changes no byte.
using MemoryHint = void (*)(void* data, std::size_t size);

/// The edges of a case held for --shuffle, and their order: a uniformly
/// random one, drawn from the case's second stream in two passes that stay
/// within the cache. First each edge, as the case draws it, takes one
/// 32-bit value: its upper bin_bits() bits say which bin it goes to, and
/// its lowest bit whether its two endpoints change places. Then each bin,
/// in order, is shuffled by Fisher-Yates (for i = size-1 down to 1, entry
/// i changes places with entry below(i+1)) and written. Random bins, each
/// then in random order, make every order of the edges as likely; bins of
/// about 2^14 to 2^15 edges each keep the shuffle's random reads in the
/// cache, where one shuffle of them all would wait on memory for each.
class EdgeShuffle {
 public:
  /// For a case of `m` edges, 0 <= m <= kMostShuffledLines, drawn from
  /// `stream`. Takes its memory at once (std::bad_alloc where there is
  /// none), of which only what the edges fill is touched, and gives it to
  /// `hint`, if any, before that.
  EdgeShuffle(std::int32_t m, const ShuffleStream& stream, MemoryHint hint = nullptr);

  /// log2 of the number of bins: the least b >= 0 with m <= 2^(b+15).
  static std::uint32_t bin_bits(std::int32_t m);

  /// Takes the next edge, positions `a` and `b` in 1..65535, as the case
  /// writes it: its draw puts it in a bin, maybe turned round, once a few
  /// hundred have come, or at the first shuffled_bin().
  void add(std::int32_t a, std::int32_t b) {
    waiting_[waiting_count_++] =
        static_cast<std::uint32_t>(a) << 16 | static_cast<std::uint32_t>(b);
    if (waiting_count_ == kEdgesAtOnce) {
      bin_waiting();
    }
  }

  /// How many bins there are: 2^bin_bits().
  std::size_t bin_count() const { return next_slot_.size(); }

  /// The edges of bin `index` in their shuffled order, `count` of them, as
  /// packed pairs (first_of(), second_of()), valid until the next call.
  /// Called once a bin, for the bins in order, after every add().
  const std::uint32_t* shuffled_bin(std::size_t index, std::size_t& count);

  /// The positions of an edge that shuffled_bin() gives, in the order its
  /// line shows them.
  static std::int32_t first_of(std::uint32_t pair) { return static_cast<std::int32_t>(pair >> 16); }
  static std::int32_t second_of(std::uint32_t pair) {
    return static_cast<std::int32_t>(pair & 0xFFFFu);
  }

 private:
  /// Edges are kept in chunks of this many, a bin's chunks linked in order:
  /// a power of 2.
  static constexpr std::uint32_t kChunkEdges = 1024;

  /// How many edges add() gathers before they go to their bins, with a
  /// value each drawn at once.
  static constexpr std::size_t kEdgesAtOnce = 256;

  /// Puts the edges that add() has gathered in their bins.
  void bin_waiting();

  /// Links a new chunk to the full one of bin `index`, whose next edge then
  /// goes at its start: a full chunk is followed by one at once, so that a
  /// bin takes at most one chunk more than its edges fill.
  void next_chunk(std::size_t index);
  /// The first edge of `chunk`.
  std::uint32_t* chunk_start(std::uint32_t chunk) {
    return &pool_[std::size_t{chunk} * kChunkEdges];
  }

  ShuffleStream stream_;
  std::uint32_t waiting_[kEdgesAtOnce];  // edges gathered by add(), as packed pairs
  std::size_t waiting_count_ = 0;
  std::uint32_t bits_;
  std::vector<std::uint32_t> next_slot_;   // where each bin's next edge goes in pool_
  std::unique_ptr<std::uint32_t[]> pool_;  // chunks, left untouched until used
  std::vector<std::uint32_t> next_chunk_;  // each full chunk's next in its bin
  std::vector<std::uint32_t> tail_;        // each bin's last chunk; its first is its index
  std::vector<std::uint32_t> full_;        // how many full chunks each bin has
  std::uint32_t free_chunk_;               // the first chunk no bin has
  std::vector<std::uint32_t> scratch_;     // the bin being shuffled
};

}  // namespace graphgen

#endif  // GRAPHGEN_GENERATOR_EDGE_SHUFFLE_H_
