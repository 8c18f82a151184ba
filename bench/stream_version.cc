// Reference: the same run written the straightforward way, with iostreams and
// std::endl after every line. Its output is byte for byte graphgen's for
// accepted input; it checks nothing.

#include <cstdint>
#include <iomanip>
#include <iostream>

#include "bench/plain_run.h"

int main() {
  std::int32_t n = 0;
  std::int32_t m = 0;
  std::int32_t k = 0;
  std::cin >> std::setbase(0) >> n >> m >> k;
  graphgen::bench::plain_run(n, m, k, [](std::int32_t first, std::int32_t second) {
    std::cout << first << ' ' << second << std::endl;
  });
  return 0;
}
