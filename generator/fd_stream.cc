#include "generator/fd_stream.h"

#include <cerrno>
#include <cstring>

#include "generator/stop_signals.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace graphgen {

namespace {

long system_write(int fd, const char* data, std::size_t size) {
#ifdef _WIN32
  // The C runtime's text mode turns each "\n" into CR LF, the native line end.
  return _write(fd, data, static_cast<unsigned>(size));
#else
  return static_cast<long>(::write(fd, data, size));
#endif
}

long system_read(int fd, unsigned char* byte) {
#ifdef _WIN32
  return _read(fd, byte, 1);
#else
  return static_cast<long>(::read(fd, byte, 1));
#endif
}

bool would_block(int error) {
  // EAGAIN and EWOULDBLOCK are the same value on most systems, not all.
  return error == EAGAIN || error == EWOULDBLOCK;
}

/// Waits until the non-blocking `fd` can be read or written. Returns 0, or
/// the errno of a failed poll(); a signal that interrupts the wait gives EINTR.
int wait_for(int fd, bool writing) {
#ifdef _WIN32
  (void)fd;
  (void)writing;
  return 0;
#else
  pollfd ready{fd, static_cast<short>(writing ? POLLOUT : POLLIN), 0};
  return poll(&ready, 1, -1) < 0 ? errno : 0;
#endif
}

#ifdef _WIN32
/// Whether a failed _write() met a pipe whose reader has gone. Windows has no
/// SIGPIPE; the C runtime reports this as EINVAL (or EPIPE), and keeps the
/// system's own reason in _doserrno: the pipe is closing (what Windows says),
/// not connected (what wine says) or broken.
bool reader_gone(int error) {
  const auto reason = static_cast<DWORD>(_doserrno);
  return (error == EINVAL || error == EPIPE) &&
         (reason == ERROR_NO_DATA || reason == ERROR_PIPE_NOT_CONNECTED ||
          reason == ERROR_BROKEN_PIPE);
}
#else
bool reader_gone(int) {
  return false;
}
#endif

}  // namespace

int FdSource::next() {
  unsigned char byte = 0;
  for (;;) {
    const long got = system_read(fd_, &byte);
    if (got == 1) {
      return last_ = byte;
    }
    if (got == 0) {
      return last_ = kEnd;
    }
    int error = errno;
    if (would_block(error)) {
      error = wait_for(fd_, false);
    }
    if (error != 0 && error != EINTR) {
      errno_ = error;
      return last_ = kError;
    }
  }
}

std::string FdSource::error_message() const {
  return std::strerror(errno_);
}

void FdSource::finish() {
#ifndef _WIN32
  if (last_ < 0 || last_ == '\n' || isatty(fd_) == 0) {
    return;
  }
  // A typed line reaches the reader whole, so what is left of it has arrived;
  // a poll that does not wait keeps this from ever waiting for another line.
  for (;;) {
    pollfd ready{fd_, POLLIN, 0};
    unsigned char byte = 0;
    if (poll(&ready, 1, 0) != 1 || (ready.revents & POLLIN) == 0 || system_read(fd_, &byte) != 1 ||
        byte == '\n') {
      return;
    }
  }
#endif
}

FdSink::FdSink(int fd, WriteCall write) : fd_(fd), write_(write ? write : system_write) {
#ifndef _WIN32
  struct stat st {};
  if (fstat(fd, &st) == 0) {
    regular_file_ = S_ISREG(st.st_mode);
    // Lines are far shorter than PIPE_BUF, so each write to a pipe is atomic.
    whole_or_nothing_ = S_ISFIFO(st.st_mode);
    wait_before_write_ = S_ISSOCK(st.st_mode) || (S_ISCHR(st.st_mode) && isatty(fd) == 1);
  }
#endif
}

bool FdSink::write_line(std::string_view line) {
  mark_output_begun();
  // Where a write can block, the last look at a pending stop signal before
  // it is the one a NothingOutScope makes, after which the handler itself
  // ends the run: no signal can land unseen in between and leave the write
  // waiting. A terminal or a socket is waited on first, so that its write
  // does not block before its first byte.
  if (wait_before_write_ && !wait_until_writable(0)) {
    return false;
  }
  if (!whole_or_nothing_ && pending_stop_signal() != 0) {
    return stopped();
  }
  long put = 0;
  {
    const NothingOutScope nothing_out(whole_or_nothing_);
    put = write_(fd_, line.data(), line.size());
  }
  // Almost always the whole line goes out in one call.
  return put == static_cast<long>(line.size()) || finish_line(line, put);
}

bool FdSink::finish_line(std::string_view line, long put) {
  std::size_t written = 0;
  for (;;) {
    if (put > 0) {
      written += static_cast<std::size_t>(put);
      if (written == line.size()) {
        return true;
      }
    } else {
      const int error = put < 0 ? errno : EIO;
      if (error == EINTR) {
        // A line not yet begun is not started once a stop signal is in; one
        // that is partly out is finished.
        if (written == 0 && pending_stop_signal() != 0) {
          return stopped();
        }
      } else if (!would_block(error)) {
        return fail(error, written);
      } else if (!wait_until_writable(written)) {
        return false;
      }
    }
    const NothingOutScope nothing_out(whole_or_nothing_ && written == 0);
    put = write_(fd_, line.data() + written, line.size() - written);
  }
}

bool FdSink::wait_until_writable(std::size_t written_of_line) {
  for (;;) {
    int error = 0;
    {
      const NothingOutScope nothing_out(written_of_line == 0);
      error = wait_for(fd_, true);
    }
    if (error == 0) {
      return true;
    }
    if (error != EINTR) {
      return fail(error, written_of_line);
    }
    if (written_of_line == 0 && pending_stop_signal() != 0) {
      return stopped();
    }
  }
}

bool FdSink::stopped() {
  message_ = "stopped by a signal";
  return false;
}

bool FdSink::fail(int error, std::size_t written_of_line) {
  if (reader_gone(error)) {
    message_.clear();
    return false;
  }
  message_ = std::strerror(error);
#ifndef _WIN32
  if (written_of_line == 0 || !regular_file_) {
    return false;
  }
  // Cut the file back to the end of the last whole line, unless bytes that
  // are not ours follow: a file opened without truncation can go on.
  const off_t end = lseek(fd_, 0, SEEK_CUR);
  struct stat st {};
  if (end < 0 || fstat(fd_, &st) != 0) {
    message_ += "; the last line is incomplete: ";
    message_ += std::strerror(errno);
  } else if (st.st_size > end) {
    message_ += "; the last line is incomplete, as the file goes on after it";
  } else if (ftruncate(fd_, end - static_cast<off_t>(written_of_line)) != 0) {
    message_ += "; cutting the file back to its last whole line failed: ";
    message_ += std::strerror(errno);
  }
#else
  (void)written_of_line;
#endif
  return false;
}

}  // namespace graphgen
