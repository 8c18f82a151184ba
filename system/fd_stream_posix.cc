/*
 * Thin wrappers over POSIX descriptor calls that keep no state between calls and never retry, so
 * an EINTR or EAGAIN from a read or write is left to the caller. Cutting a file back takes two
 * steps: the caller gets the end from file_position(), then passes it to cut_back().
 */
#ifndef _WIN32

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "generator/convert.h"
#include "system/fd_stream_platform.h"

namespace graphgen::platform {

std::size_t atomic_pipe_write() {
  return PIPE_BUF;
}

OutputKind examine_output(int fd) {
  OutputKind kind;
  struct stat st {};
  // If fstat() fails, as on descriptor -1, all three flags stay false.
  if (fstat(fd, &st) == 0) {
    kind.regular_file = S_ISREG(st.st_mode);
    // Lines are far shorter than PIPE_BUF, so each write to a pipe is atomic.
    kind.whole_or_nothing = S_ISFIFO(st.st_mode);
    // The isatty() test keeps other character devices, such as /dev/null, from being waited on.
    kind.wait_before_write = S_ISSOCK(st.st_mode) || (S_ISCHR(st.st_mode) && isatty(fd) == 1);
  }
  return kind;
}

long write_some(int fd, const char* data, std::size_t size) {
  return convert<long>(::write(fd, data, size));
}

void read_bytes_as_they_are(int) {}

long read_some(int fd, unsigned char* buffer, std::size_t size) {
  return convert<long>(::read(fd, buffer, size));
}

int open_for_reading(const std::string& path) {
  return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

void close_descriptor(int fd) {
  ::close(fd);
}

bool is_regular_file(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

void seek_back(int fd, std::size_t bytes) {
  // Cast before negating: negating the unsigned count would wrap around.
  lseek(fd, -static_cast<off_t>(bytes), SEEK_CUR);
}

int wait_until_ready(int fd, bool writing) {
  pollfd ready{fd, static_cast<short>(writing ? POLLOUT : POLLIN), 0};
  // An error or hang-up on the descriptor also ends the wait with 0.
  return poll(&ready, 1, -1) < 0 ? errno : 0;
}

bool is_terminal(int fd) {
  return isatty(fd) == 1;
}

bool byte_ready(int fd) {
  pollfd ready{fd, POLLIN, 0};
  // A hang-up alone makes poll() return 1 too, hence the look at POLLIN.
  return poll(&ready, 1, 0) == 1 && (ready.revents & POLLIN) != 0;
}

bool reader_gone(int) {
  // SIGPIPE says it, or EPIPE when the caller chose to ignore SIGPIPE: then
  // it is an error like any other.
  return false;
}

std::string describe_error(int error) {
  return std::strerror(error);
}

std::int64_t file_position(int fd) {
  return convert<std::int64_t>(lseek(fd, 0, SEEK_CUR));
}

bool seek_to(int fd, std::int64_t offset) {
  return lseek(fd, convert<off_t>(offset), SEEK_SET) == convert<off_t>(offset);
}

std::string cut_back(int fd, std::size_t written, std::int64_t end) {
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    return std::string("; the last line is incomplete: ") + std::strerror(errno);
  }
  if (convert<std::int64_t>(st.st_size) > end) {
    return "; the last line is incomplete, as the file goes on after it";
  }
  // With 13 bytes out, 2 of them from the failed line, the file is cut to 11.
  if (ftruncate(fd, convert<off_t>(end - static_cast<std::int64_t>(written))) != 0) {
    return std::string("; cutting the file back to its last whole line failed: ") +
           std::strerror(errno);
  }
  return {};
}

}  // namespace graphgen::platform

#endif  // !_WIN32
