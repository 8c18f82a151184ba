// Several cases of one size in one file, for a problem whose input starts
// with the number of cases: "T", then T graphgen cases, seeds SEED,
// SEED+1, ... It includes graphgen's single source file without its main().
//
// Build: g++ -O2 -std=c++17 -I path/to/graphgen/dist several_cases.cc -o several_cases
// Usage: several_cases T N M K SEED > test.in

#include <cstdio>
#include <cstdlib>
#include <string>

#define GRAPHGEN_NO_MAIN
#include "graphgen.cc"

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fputs("usage: several_cases T N M K SEED\n", stderr);
    return 2;
  }
  const long cases = std::strtol(argv[1], nullptr, 10);
  const auto n = static_cast<std::int32_t>(std::strtol(argv[2], nullptr, 10));
  const auto m = static_cast<std::int32_t>(std::strtol(argv[3], nullptr, 10));
  const auto k = static_cast<std::int32_t>(std::strtol(argv[4], nullptr, 10));
  const long long seed = std::strtoll(argv[5], nullptr, 10);
  std::string out = std::to_string(cases) + "\n";
  for (long i = 0; i < cases; ++i) {
    const std::string error = graphgen::append_case(out, n, m, k, seed + i);
    if (!error.empty()) {
      std::fprintf(stderr, "several_cases: case %ld: %s\n", i + 1, error.c_str());
      return 2;
    }
  }
  return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() ? 0 : 1;
}
