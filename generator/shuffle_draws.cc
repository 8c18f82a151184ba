#include "generator/shuffle_draws.h"

#include "generator/edge_emission.h"

#if GRAPHGEN_VECTOR_DRAWS
#include <immintrin.h>
#endif

namespace graphgen {

namespace {

#if GRAPHGEN_VECTOR_DRAWS

/// Four 64-bit lanes of `value`.
struct Lanes64 {
  alignas(32) std::uint64_t lane[4];
};

constexpr Lanes64 four(std::uint64_t value) {
  return {{value, value, value, value}};
}

__attribute__((target("avx2"))) inline __m256i lanes_of(const Lanes64& lanes) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes.lane));
}

/// The 64-bit products, modulo 2^64, of the lanes of `x` and `factor`,
/// from the 32-bit products that AVX2 has: `factor_high` holds factor >> 32.
__attribute__((target("avx2"))) inline __m256i times(__m256i x, __m256i factor,
                                                     __m256i factor_high) {
  const __m256i low = _mm256_mul_epu32(x, factor);
  const __m256i cross = _mm256_add_epi64(_mm256_mul_epu32(_mm256_srli_epi64(x, 32), factor),
                                         _mm256_mul_epu32(x, factor_high));
  return _mm256_add_epi64(low, _mm256_slli_epi64(cross, 32));
}

/// ShuffleStream::mix() of each lane.
__attribute__((target("avx2"))) inline __m256i mixed(__m256i z) {
  static constexpr Lanes64 kFirst = four(0xBF58476D1CE4E5B9u);
  static constexpr Lanes64 kFirstHigh = four(0xBF58476D1CE4E5B9u >> 32);
  static constexpr Lanes64 kSecond = four(0x94D049BB133111EBu);
  static constexpr Lanes64 kSecondHigh = four(0x94D049BB133111EBu >> 32);
  z = times(_mm256_xor_si256(z, _mm256_srli_epi64(z, 30)), lanes_of(kFirst), lanes_of(kFirstHigh));
  z = times(_mm256_xor_si256(z, _mm256_srli_epi64(z, 27)), lanes_of(kSecond),
            lanes_of(kSecondHigh));
  return _mm256_xor_si256(z, _mm256_srli_epi64(z, 31));
}

/// The stream's next four outputs, a lane each, from its state `state`.
__attribute__((target("avx2"))) inline __m256i next_four(std::uint64_t state) {
  static constexpr Lanes64 kSteps = {{ShuffleStream::kGamma, 2 * ShuffleStream::kGamma,
                                      3 * ShuffleStream::kGamma, 4 * ShuffleStream::kGamma}};
  return mixed(
      _mm256_add_epi64(_mm256_set1_epi64x(static_cast<long long>(state)), lanes_of(kSteps)));
}

/// draw_below_each() with AVX2 for as many whole rounds of eight draws as
/// `count` holds; returns how many draws it made. A round takes the next
/// four outputs, each the upper half first, times the ranges. Where a
/// lane's lower half of the product falls below its range, below() might
/// draw again there, so that round is drawn by below() itself.
__attribute__((target("avx2"))) std::size_t draw_below_avx2(ShuffleStream& stream,
                                                            std::uint32_t range, std::size_t count,
                                                            std::uint32_t* out) {
  static constexpr Lanes64 kUpperOffsets = {{0, 2, 4, 6}};
  static constexpr Lanes64 kLowerOffsets = {{1, 3, 5, 7}};
  static constexpr Lanes64 kLow32 = four(0xFFFFFFFFu);
  std::size_t t = 0;
  while (count - t >= 8) {
    if (!stream.between_outputs()) {
      out[t] = stream.below(range - static_cast<std::uint32_t>(t));
      ++t;
      continue;
    }
    const __m256i outputs = next_four(stream.state());
    const __m256i first_range = _mm256_set1_epi64x(range - static_cast<std::uint32_t>(t));
    const __m256i upper_ranges = _mm256_sub_epi64(first_range, lanes_of(kUpperOffsets));
    const __m256i lower_ranges = _mm256_sub_epi64(first_range, lanes_of(kLowerOffsets));
    const __m256i upper = _mm256_mul_epu32(_mm256_srli_epi64(outputs, 32), upper_ranges);
    const __m256i lower = _mm256_mul_epu32(outputs, lower_ranges);
    // Every value here is below 2^32, so signed 64-bit comparisons serve.
    const __m256i low32 = lanes_of(kLow32);
    const __m256i redraws =
        _mm256_or_si256(_mm256_cmpgt_epi64(upper_ranges, _mm256_and_si256(upper, low32)),
                        _mm256_cmpgt_epi64(lower_ranges, _mm256_and_si256(lower, low32)));
    if (_mm256_testz_si256(redraws, redraws) == 0) {
      for (const std::size_t end = t + 8; t < end; ++t) {
        out[t] = stream.below(range - static_cast<std::uint32_t>(t));
      }
      continue;
    }
    // Draw 2i in the low half of 64-bit lane i, draw 2i+1 in its high half.
    const __m256i draws =
        _mm256_or_si256(_mm256_srli_epi64(upper, 32), _mm256_andnot_si256(low32, lower));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + t), draws);
    stream.skip_outputs(4);
    t += 8;
  }
  return t;
}

/// next32_each() with AVX2 for as many whole rounds of eight values as
/// `count` holds, from a stream between outputs; returns how many values
/// it took.
__attribute__((target("avx2"))) std::size_t next32_avx2(ShuffleStream& stream, std::size_t count,
                                                        std::uint32_t* out) {
  std::size_t t = 0;
  for (; count - t >= 8; t += 8) {
    // Each output's upper half first: the halves of each 64-bit lane change
    // places.
    const __m256i values = _mm256_shuffle_epi32(next_four(stream.state()), 0xB1);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + t), values);
    stream.skip_outputs(4);
  }
  return t;
}

#endif

}  // namespace

void next32_each(ShuffleStream& stream, std::size_t count, std::uint32_t* out) {
  std::size_t t = 0;
  if (count > 0 && !stream.between_outputs()) {
    out[t++] = stream.next32();
  }
#if GRAPHGEN_VECTOR_DRAWS
  if (vector_draws_in_use()) {
    t += next32_avx2(stream, count - t, out + t);
  }
#endif
  for (; t < count; ++t) {
    out[t] = stream.next32();
  }
}

void draw_below_each(ShuffleStream& stream, std::uint32_t range, std::size_t count,
                     std::uint32_t* out) {
  std::size_t t = 0;
#if GRAPHGEN_VECTOR_DRAWS
  if (vector_draws_in_use()) {
    t = draw_below_avx2(stream, range, count, out);
  }
#endif
  for (; t < count; ++t) {
    out[t] = stream.below(range - static_cast<std::uint32_t>(t));
  }
}

}  // namespace graphgen
