#ifndef GRAPHGEN_GENERATOR_SHUFFLE_DRAWS_H_
#define GRAPHGEN_GENERATOR_SHUFFLE_DRAWS_H_

#include <cstddef>
#include <cstdint>

#include "random_source/shuffle_stream.h"

namespace graphgen {

/// The draws of a run of Fisher-Yates steps, many at a time:
/// out[t] = stream.below(range - t) for t = 0..count-1, in that order, for
/// range - count + 1 >= 1, with the stream left where those calls leave
/// it. With AVX2 where the edge draws use it (vector_draws_in_use()), four
/// outputs of the stream at once, and the rare eight draws of which one
/// would be drawn again the way below() draws them.
void draw_below_each(ShuffleStream& stream, std::uint32_t range, std::size_t count,
                     std::uint32_t* out);

/// The stream's next `count` values, out[t] = stream.next32() for t =
/// 0..count-1, in that order, with the stream left where those calls leave
/// it: four outputs at once with AVX2 where it is in use.
void next32_each(ShuffleStream& stream, std::size_t count, std::uint32_t* out);

}  // namespace graphgen

#endif  // GRAPHGEN_GENERATOR_SHUFFLE_DRAWS_H_
