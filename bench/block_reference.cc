// Reference: the run as a buffered generator writes it, the simplest fast
// way: each line formatted with std::to_chars into a 64 KiB buffer, which is
// written out whenever the next line might not fit, and at the end. Takes
// N M K as arguments; its output is byte for byte graphgen's for accepted
// input with the default seed; it checks nothing.

#include <unistd.h>

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "generator/group_cut_points.h"
#include "generator/hidden_labelling.h"
#include "generator/run.h"
#include "random_source/random_source.h"

namespace {

std::array<char, 1 << 16> buffer;
std::size_t used = 0;

void write_out() {
  for (std::size_t done = 0; done < used;) {
    const ssize_t put = write(1, buffer.data() + done, used - done);
    if (put <= 0) {
      std::exit(1);
    }
    done += static_cast<std::size_t>(put);
  }
  used = 0;
}

void put_line(std::int32_t first, std::int32_t second) {
  // The longest line: "-2147483648 -2147483648\n".
  if (buffer.size() - used < 24) {
    write_out();
  }
  // No further than the longest line can reach: both numbers fit.
  char* const end = buffer.data() + used + 24;
  char* out = std::to_chars(buffer.data() + used, end, first).ptr;
  *out++ = ' ';
  out = std::to_chars(out, end, second).ptr;
  *out++ = '\n';
  used = static_cast<std::size_t>(out - buffer.data());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    return 2;
  }
  const auto n = static_cast<std::int32_t>(std::strtol(argv[1], nullptr, 0));
  const auto m = static_cast<std::int32_t>(std::strtol(argv[2], nullptr, 0));
  const auto k = static_cast<std::int32_t>(std::strtol(argv[3], nullptr, 0));
  static graphgen::Tables t;
  graphgen::srand(graphgen::kSeed);
  graphgen::fill_labels(n, t);
  graphgen::shuffle_labels(n, t);
  // The benchmark inputs all leave room for every cut point.
  (void)graphgen::draw_vertex_cuts(n, k, t);
  graphgen::draw_edge_cuts(m, k, t);
  put_line(n, m);
  for (std::int32_t i = 1; i <= k; ++i) {
    const std::int32_t first = t.c[graphgen::at(i - 1)];
    const std::int16_t bound = graphgen::low16(t.c[graphgen::at(i)] - first);
    for (std::int32_t k1 = 0; k1 < t.d[graphgen::at(i)] - t.d[graphgen::at(i - 1)];) {
      const std::int32_t a = first + graphgen::random(bound) + 1;
      const std::int32_t b = first + graphgen::random(bound) + 1;
      if (a != b) {
        ++k1;
        put_line(t.x[graphgen::at(a)], t.x[graphgen::at(b)]);
      }
    }
  }
  write_out();
  return 0;
}
