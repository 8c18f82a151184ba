#include "random_source/random_source.h"

namespace graphgen {

namespace {

// Linear congruential step: seed * 0x015A4E35 + 1, modulo 2^32 by unsigned
// wrap-around.
constexpr std::uint32_t kMultiplier = 22695477u;
constexpr std::uint32_t kIncrement = 1u;

std::uint32_t seed = 1u;

}  // namespace

void srand(std::int16_t s) {
  seed = static_cast<std::uint16_t>(s);
}

std::int16_t rand() {
  seed = seed * kMultiplier + kIncrement;
  return static_cast<std::int16_t>((seed >> 16) & 0x7FFFu);
}

std::int16_t random(std::int16_t num) {
  // |r * num| <= 32767 * 32768, so the product fits 32 signed bits; C++
  // division truncates toward zero, which is the scaling the stream defines.
  const std::int32_t product = std::int32_t{rand()} * std::int32_t{num};
  return static_cast<std::int16_t>(product / 32768);
}

}  // namespace graphgen
