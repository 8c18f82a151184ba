// Several cases of one size in one file, for a problem whose input starts
// with the number of cases: "T", then T graphgen cases, seeds SEED,
// SEED+1, ... It includes graphgen's single source file without its main().
//
// Build: g++ -O2 -std=c++17 -I path/to/graphgen/dist several_cases.cc -o several_cases
// Usage: several_cases T N M K SEED > test.in

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#define GRAPHGEN_NO_MAIN
#include "graphgen.cc"

/// `text` as one whole decimal number, nothing before or after it; false
/// for anything else, or for a number outside what `Number` holds.
template <typename Number>
bool read_number(const char* text, Number& value) {
  const char* const end = text + std::strlen(text);
  const auto [stop, error] = std::from_chars(text, end, value);
  return error == std::errc() && stop == end && stop != text;
}

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fputs("usage: several_cases T N M K SEED\n", stderr);
    return 2;
  }
  long cases = 0;
  std::int32_t n = 0;
  std::int32_t m = 0;
  std::int32_t k = 0;
  long long seed = 0;
  if (!read_number(argv[1], cases) || cases < 0 || !read_number(argv[2], n) ||
      !read_number(argv[3], m) || !read_number(argv[4], k) || !read_number(argv[5], seed)) {
    std::fputs("several_cases: T N M K SEED must be whole decimal numbers, T at least 0\n", stderr);
    return 2;
  }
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
