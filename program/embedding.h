#ifndef GRAPHGEN_PROGRAM_EMBEDDING_H_
#define GRAPHGEN_PROGRAM_EMBEDDING_H_

// For a program of its own that makes cases with graphgen: it includes the
// single source file with GRAPHGEN_NO_MAIN defined, which leaves graphgen's
// main() out, and calls append_case(), or generate() with a LineSink of its
// own.

#include <cstdint>
#include <string>

#include "generator/line_sink.h"

namespace graphgen {

/// What a seed whose draws do not fit the groups makes.
enum class SeedFit {
  kAsGiven,      // a refusal, as `graphgen N M K SEED` says it
  kNextThatFits  // the case of the next seed up that fits, as --fit=next makes it
};

/// Appends the case n m k with `seed` to `out`: the very bytes that
/// `graphgen N M K SEED` writes (with --fit=next for kNextThatFits), with LF
/// line ends on every platform. Checks what graphgen checks, the seed's
/// range among it. Returns an empty string, or the refusal graphgen would
/// print (without "graphgen: "), in which case `out` is left as it was.
std::string append_case(std::string& out, std::int32_t n, std::int32_t m, std::int32_t k,
                        std::int64_t seed = 2003, SeedFit fit = SeedFit::kAsGiven);

}  // namespace graphgen

#endif  // GRAPHGEN_PROGRAM_EMBEDDING_H_
