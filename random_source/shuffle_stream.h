#ifndef GRAPHGEN_RANDOM_SOURCE_SHUFFLE_STREAM_H_
#define GRAPHGEN_RANDOM_SOURCE_SHUFFLE_STREAM_H_

#include <cstdint>
#include <initializer_list>

namespace graphgen {

/// The second random stream, which orders the edge lines of --shuffle and
/// nothing else, so that the first stream's draws, and with them every
/// case without --shuffle, stay as they are. It is SplitMix64 (Steele, Lea
/// and Flood, "Fast splittable pseudorandom number generators", 2014, as in
/// Vigna's splitmix64.c), read as 32-bit values, with Lemire's bounded draw
/// ("Fast random integer generation in an interval", 2019). Like the first
/// stream, it is part of the output: the manual page defines it, and no
/// constant or step of it may change.
class ShuffleStream {
 public:
  /// SplitMix64's increment, the odd integer nearest 2^64 over the golden ratio.
  static constexpr std::uint64_t kGamma = 0x9E3779B97F4A7C15u;

  /// The stream whose 64-bit state starts at `state`.
  explicit constexpr ShuffleStream(std::uint64_t state) : state_(state) {}

  /// SplitMix64's output function: what a step that leaves the state at
  /// `z` returns.
  static constexpr std::uint64_t mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }

  /// The next 64-bit output: the state advances by kGamma, then is mixed.
  constexpr std::uint64_t next64() {
    state_ += kGamma;
    return mix(state_);
  }

  /// The next 32-bit value: each 64-bit output gives two, its upper half
  /// first and then its lower half.
  constexpr std::uint32_t next32() {
    if (lower_pending_) {
      lower_pending_ = false;
      return static_cast<std::uint32_t>(output_ & 0xFFFFFFFFu);
    }
    output_ = next64();
    lower_pending_ = true;
    return static_cast<std::uint32_t>(output_ >> 32);
  }

  /// Whether the next next32() starts a new 64-bit output: no lower half
  /// is waiting.
  constexpr bool between_outputs() const { return !lower_pending_; }

  /// The state, which the next output mixes after adding kGamma.
  constexpr std::uint64_t state() const { return state_; }

  /// Moves on past `count` whole outputs, as 2 * count calls of next32()
  /// between outputs would.
  constexpr void skip_outputs(std::uint64_t count) { state_ += count * kGamma; }

  /// A value in 0..range-1, for 1 <= range <= 2^32-1, each as likely:
  /// Lemire's method on next32(). The 64-bit product x * range gives the
  /// value in its upper half; when its lower half falls below
  /// 2^32 mod range, x is one of the few that would favour some values,
  /// and another x is drawn. (2^32 mod range is (2^32 - range) mod range,
  /// computed in 32 bits.)
  constexpr std::uint32_t below(std::uint32_t range) {
    std::uint64_t product = std::uint64_t{next32()} * range;
    auto low = static_cast<std::uint32_t>(product & 0xFFFFFFFFu);
    if (low < range) {
      const std::uint32_t threshold = (0u - range) % range;
      while (low < threshold) {
        product = std::uint64_t{next32()} * range;
        low = static_cast<std::uint32_t>(product & 0xFFFFFFFFu);
      }
    }
    return static_cast<std::uint32_t>(product >> 32);
  }

 private:
  std::uint64_t state_;
  std::uint64_t output_ = 0;    // the output whose lower half is still to come
  bool lower_pending_ = false;  // whether it is
};

/// The stream whose state starts at 0 and takes in each of `values` in
/// turn, as a 32-bit unsigned number, by state = mix(state XOR value +
/// kGamma); it starts from the last.
constexpr ShuffleStream stream_taking_in(std::initializer_list<std::uint32_t> values) {
  std::uint64_t state = 0;
  for (const std::uint32_t value : values) {
    state = ShuffleStream::mix((state ^ value) + ShuffleStream::kGamma);
  }
  return ShuffleStream(state);
}

/// The second stream of the case of n, m and k whose first stream starts
/// at `seed` (2003 when none is given): the stream taking in n, m, k and
/// seed. So it depends on the parameter line alone.
constexpr ShuffleStream shuffle_stream_of(std::int32_t n, std::int32_t m, std::int32_t k,
                                          std::uint32_t seed) {
  return stream_taking_in({static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(m),
                           static_cast<std::uint32_t>(k), seed});
}

/// The stream that places the fault of --invalid: shuffle_stream_of()'s
/// values, and one more, 1. A stream of its own, so that a fault lands on
/// the same line whether the lines are shuffled or not, and the shuffled
/// order stays that of the valid case.
constexpr ShuffleStream fault_stream_of(std::int32_t n, std::int32_t m, std::int32_t k,
                                        std::uint32_t seed) {
  return stream_taking_in({static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(m),
                           static_cast<std::uint32_t>(k), seed, 1u});
}

}  // namespace graphgen

#endif  // GRAPHGEN_RANDOM_SOURCE_SHUFFLE_STREAM_H_
