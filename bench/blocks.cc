// Reference: copies FILE to standard output in 64 KiB blocks, the cost of the
// same bytes without a system call per line.

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: blocks FILE\n", stderr);
    return 2;
  }
  const int fd = open(argv[1], O_RDONLY);
  if (fd < 0) {
    std::perror(argv[1]);
    return 1;
  }
  static std::array<char, 1 << 16> buffer;
  for (;;) {
    const ssize_t got = read(fd, buffer.data(), buffer.size());
    if (got <= 0) {
      return got == 0 ? 0 : 1;
    }
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = write(1, buffer.data() + done, static_cast<std::size_t>(got - done));
      if (put <= 0) {
        return 1;
      }
      done += put;
    }
  }
}
