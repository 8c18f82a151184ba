#include "generator/fd_stream.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <io.h>
// The C runtime's text mode turns each "\n" into CR LF, the native line end.
#define GRAPHGEN_READ(fd, buf, len) _read(fd, buf, static_cast<unsigned>(len))
#define GRAPHGEN_WRITE(fd, buf, len) _write(fd, buf, static_cast<unsigned>(len))
#else
#include <unistd.h>
#define GRAPHGEN_READ(fd, buf, len) ::read(fd, buf, len)
#define GRAPHGEN_WRITE(fd, buf, len) ::write(fd, buf, len)
#endif

namespace graphgen {

int FdSource::next() {
  unsigned char byte = 0;
  for (;;) {
    const auto got = GRAPHGEN_READ(fd_, &byte, 1);
    if (got == 1) {
      return byte;
    }
    if (got == 0) {
      return kEnd;
    }
    if (errno != EINTR) {
      errno_ = errno;
      return kError;
    }
  }
}

std::string FdSource::error_message() const {
  return std::strerror(errno_);
}

bool FdSink::write_line(std::string_view line) {
  const char* data = line.data();
  std::size_t left = line.size();
  while (left > 0) {
    const auto put = GRAPHGEN_WRITE(fd_, data, left);
    if (put > 0) {
      data += put;
      left -= static_cast<std::size_t>(put);
    } else if (put < 0 && errno == EINTR) {
      continue;
    } else {
      errno_ = put < 0 ? errno : EIO;
      return false;
    }
  }
  return true;
}

std::string FdSink::error_message() const {
  return std::strerror(errno_);
}

}  // namespace graphgen
