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

#include "bench/plain_run.h"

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
  graphgen::bench::plain_run(static_cast<std::int32_t>(std::strtol(argv[1], nullptr, 0)),
                             static_cast<std::int32_t>(std::strtol(argv[2], nullptr, 0)),
                             static_cast<std::int32_t>(std::strtol(argv[3], nullptr, 0)), put_line);
  write_out();
  return 0;
}
