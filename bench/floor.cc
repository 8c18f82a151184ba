// Reference: copies FILE to standard output with exactly one write(2) per
// line, the least a program that hands each line to the system can do.
// FILE is read in 64 KiB blocks, so the floor's own memory stays small.

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

bool write_all(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t put = write(1, data, size);
    if (put <= 0) {
      return false;
    }
    data += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: floor FILE\n", stderr);
    return 2;
  }
  const int fd = open(argv[1], O_RDONLY);
  if (fd < 0) {
    std::perror(argv[1]);
    return 1;
  }
  // A partial line left at the end of a block is moved to the front.
  static std::array<char, (1 << 16) + 64> buffer;
  std::size_t kept = 0;
  for (;;) {
    const ssize_t got = read(fd, buffer.data() + kept, buffer.size() - kept);
    if (got < 0) {
      std::perror(argv[1]);
      return 1;
    }
    const char* line = buffer.data();
    const char* const end = line + kept + static_cast<std::size_t>(got);
    if (got == 0) {
      return write_all(line, kept) ? 0 : 1;
    }
    for (;;) {
      const void* newline = std::memchr(line, '\n', static_cast<std::size_t>(end - line));
      if (newline == nullptr) {
        break;
      }
      const char* next = static_cast<const char*>(newline) + 1;
      if (!write_all(line, static_cast<std::size_t>(next - line))) {
        return 1;
      }
      line = next;
    }
    kept = static_cast<std::size_t>(end - line);
    std::memmove(buffer.data(), line, kept);
  }
}
