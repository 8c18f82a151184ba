#ifndef GRAPHGEN_RANDOM_SOURCE_RANDOM_SOURCE_H_
#define GRAPHGEN_RANDOM_SOURCE_RANDOM_SOURCE_H_

#include <cstdint>

/// The one pseudo-random stream behind every choice graphgen makes.
///
/// Its constants and its scaling are part of the output format: changing any
/// of them, or the number of calls a caller makes, changes the test cases that
/// existing parameter lines produce. The state is a single seed for each thread,
/// 1 before the first srand. The functions are inline because every run
/// makes at least 10000 draws and every edge line two.
namespace graphgen {

namespace random_detail {

// Linear congruential step: seed * 0x015A4E35 + 1, modulo 2^32 by unsigned
// wrap-around.
inline constexpr std::uint32_t kMultiplier = 22695477u;
inline constexpr std::uint32_t kIncrement = 1u;

// Each thread's own: a search over seeds runs one stream on each.
inline thread_local std::uint32_t seed = 1u;

}  // namespace random_detail

/// Restarts the stream from the whole 32-bit `state`.
inline void seed_stream(std::uint32_t state) {
  random_detail::seed = state;
}

/// Restarts the stream: the seed becomes `s` read as an unsigned 16-bit
/// value, with the upper 16 bits clear.
inline void srand(std::int16_t s) {
  seed_stream(static_cast<std::uint16_t>(s));
}

/// Advances the stream one step and returns a value in 0..32767: bits 16..30
/// of the new seed.
// Contest tools that look for the C library's random functions by their text
// skip lines marked "bt ignore"; this one is the stream's own.
inline std::int16_t rand() {  // bt ignore
  using namespace random_detail;
  seed = seed * kMultiplier + kIncrement;
  return static_cast<std::int16_t>((seed >> 16) & 0x7FFFu);
}

/// The state `steps` steps after `state`, and what the stream adds over them:
/// a step is state * A + C, so `steps` of them are state * A^steps + C_steps.
struct Jump {
  std::uint32_t multiplier;
  std::uint32_t increment;
};

constexpr Jump jump(unsigned steps) {
  Jump total{1u, 0u};
  for (unsigned step = 0; step < steps; ++step) {
    total.multiplier *= random_detail::kMultiplier;
    total.increment = total.increment * random_detail::kMultiplier + random_detail::kIncrement;
  }
  return total;
}

/// The value that the step which left the stream at `state` gives.
constexpr std::int16_t value_of(std::uint32_t state) {
  return static_cast<std::int16_t>((state >> 16) & 0x7FFFu);
}

/// random(num) for a value `r` of the stream: the scaling alone, for callers
/// that draw with rand_two().
inline std::int16_t scaled(std::int16_t r, std::int16_t num) {
  // |r * num| <= 32767 * 32768, so the product fits 32 signed bits; C++
  // division truncates toward zero, which is the scaling the stream defines.
  return static_cast<std::int16_t>(std::int32_t{r} * std::int32_t{num} / 32768);
}

/// Advances the stream exactly one step, whatever `num` is, and scales the
/// value to 0..num-1 for num >= 1. For num = 0 the result is 0, for a negative
/// num it lies in num+1..0.
inline std::int16_t random(std::int16_t num) {
  return scaled(rand(), num);  // bt ignore
}

/// The stream's state, for a loop that makes many draws: it takes the state
/// with stream_state(), draws with rand_two() on its own copy, which the
/// compiler can keep in a register, and puts it back with seed_stream().
inline std::uint32_t stream_state() {
  return random_detail::seed;
}

/// Two steps of the stream from `state`, as two calls of the stream's rand
/// make them: `first` and `second` are their values, in that order, and
/// `state` ends two steps on. The second step is computed from `state`
/// itself, so that it does not wait for the first.
inline void rand_two(std::uint32_t& state, std::int16_t& first, std::int16_t& second) {
  constexpr Jump kOne = jump(1);
  constexpr Jump kTwo = jump(2);
  first = value_of(state * kOne.multiplier + kOne.increment);
  state = state * kTwo.multiplier + kTwo.increment;
  second = value_of(state);
}

/// The low 16 bits of `value` read as a signed 16-bit integer: how callers that
/// hold a bound in 32 bits hand it to random().
constexpr std::int16_t low16(std::int32_t value) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value)));
}

}  // namespace graphgen

#endif  // GRAPHGEN_RANDOM_SOURCE_RANDOM_SOURCE_H_
