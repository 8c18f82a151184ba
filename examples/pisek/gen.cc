// A pisek generator around graphgen (pisek's generator type pisek-v1): run
// with no arguments it lists its inputs, one name a line; run with a name
// and a seed of 16 hex digits it writes that input. The seed is mapped into
// graphgen's range by its low 31 bits, so every pisek seed names one graphgen case, always the
// same. It includes graphgen's single source file without its main(), and writes LF line ends on
// every platform, as pisek wants: append_case() does.
//
// Build: g++ -O2 -std=c++17 -I path/to/graphgen/dist gen.cc -o gen
// Usage: gen                  lists the inputs
//        gen NAME SEED        writes input NAME for SEED (16 hex digits)

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#define GRAPHGEN_NO_MAIN
#include "graphgen.cc"

namespace {

struct Input {
  const char* name;
  std::int32_t n, m, k;  // the case's numbers
};

// Below n = 7k-7 a seed may leave no room for the groups: there the case is
// the next seed's up that fits (graphgen's --fit=next), so that any seed
// pisek draws gives a case, always the same for that seed.
constexpr Input kInputs[] = {
    {"small", 20, 10, 3},
    {"tight", 40, 100, 10},
    {"one-group", 30000, 100000, 1},
    {"many-groups", 1393, 400, 200},
    {"max", 30000, 32768, 200},
};

}  // namespace

/// Writes the case, or says why it is refused.
int write_case(std::int32_t n, std::int32_t m, std::int32_t k, std::int64_t seed) {
  std::string out;
  const std::string error =
      graphgen::append_case(out, n, m, k, seed, graphgen::SeedFit::kNextThatFits);
  if (!error.empty()) {
    std::fprintf(stderr, "gen: %s\n", error.c_str());
    return 1;
  }
  return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() ? 0 : 1;
}

int main(int argc, char** argv) {
  if (argc == 1) {
    for (const Input& input : kInputs) {
      std::printf("%s\n", input.name);
    }
    return 0;
  }
  if (argc != 3 || std::strlen(argv[2]) != 16) {
    std::fputs("usage: gen [NAME SEED], SEED 16 hex digits\n", stderr);
    return 2;
  }
  // Sixteen hexadecimal digits and nothing else: strtoull alone would take
  // a sign, a 0x or leading blanks too.
  for (const char* digit = argv[2]; *digit != '\0'; ++digit) {
    if (std::isxdigit(static_cast<unsigned char>(*digit)) == 0) {
      std::fprintf(stderr, "gen: the seed is not 16 hexadecimal digits: %s\n", argv[2]);
      return 2;
    }
  }
  const unsigned long long seed = std::strtoull(argv[2], nullptr, 16);
  for (const Input& input : kInputs) {
    if (std::strcmp(argv[1], input.name) == 0) {
      return write_case(input.n, input.m, input.k, static_cast<std::int64_t>(seed & 0x7FFFFFFFu));
    }
  }
  std::fprintf(stderr, "gen: no input named %s\n", argv[1]);
  return 2;
}
