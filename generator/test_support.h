#ifndef GRAPHGEN_GENERATOR_TEST_SUPPORT_H_
#define GRAPHGEN_GENERATOR_TEST_SUPPORT_H_

// Helpers shared by the tests; not part of the library.

#include <ostream>
#include <string>

#include "generator/run.h"

namespace graphgen {

/// The parameters as text, each number after its own prefix.
inline std::string spelled(const CaseParameters& p, const char* before_n, const char* before_m,
                           const char* before_k) {
  std::string text = before_n;
  text.append(std::to_string(p.n)).append(before_m).append(std::to_string(p.m));
  return text.append(before_k).append(std::to_string(p.k));
}

/// Lets GoogleTest show parameters as "n m k" in test names and failures.
inline void PrintTo(const CaseParameters& p, std::ostream* os) {
  *os << spelled(p, "", " ", " ");
}

}  // namespace graphgen

#endif  // GRAPHGEN_GENERATOR_TEST_SUPPORT_H_
