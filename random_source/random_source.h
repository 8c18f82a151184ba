#ifndef GRAPHGEN_RANDOM_SOURCE_RANDOM_SOURCE_H_
#define GRAPHGEN_RANDOM_SOURCE_RANDOM_SOURCE_H_

#include <cstdint>

/// The one pseudo-random stream behind every choice graphgen makes.
///
/// Its constants and its scaling are part of the output format: changing any
/// of them, or the number of calls a caller makes, changes the test cases that
/// existing parameter lines produce. The state is a single process-wide seed,
/// 1 before the first srand().
namespace graphgen {

/// Restarts the stream: the seed becomes `seed` read as an unsigned 16-bit
/// value, with the upper 16 bits clear.
void srand(std::int16_t seed);

/// Advances the stream one step and returns a value in 0..32767.
std::int16_t rand();

/// Advances the stream exactly one step, whatever `num` is, and scales the
/// value to 0..num-1 for num >= 1. For num = 0 the result is 0, for a negative
/// num it lies in num+1..0.
std::int16_t random(std::int16_t num);

/// The low 16 bits of `value` read as a signed 16-bit integer: how callers that
/// hold a bound in 32 bits hand it to random().
constexpr std::int16_t low16(std::int32_t value) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value)));
}

}  // namespace graphgen

#endif  // GRAPHGEN_RANDOM_SOURCE_RANDOM_SOURCE_H_
