#include "generator/fd_stream.h"

#include <cerrno>

#include "generator/fd_stream_platform.h"
#include "generator/stop_signals.h"

namespace graphgen {

namespace {

bool would_block(int error) {
  // EAGAIN and EWOULDBLOCK are the same value on most systems, not all.
  return error == EAGAIN || error == EWOULDBLOCK;
}

}  // namespace

FdSource::FdSource(int fd, ReadCall read)
    : fd_(fd), read_(read), in_blocks_(platform::is_regular_file(fd)) {}

int FdSource::next() {
  if (begin_ == end_ && !refill()) {
    return last_;
  }
  return last_ = block_[begin_++];
}

bool FdSource::refill() {
  // A regular file is read ahead and given back; anything else could hold
  // bytes that the next reader must get, or that have not been sent yet.
  const std::size_t size = in_blocks_ ? block_.size() : 1;
  for (;;) {
    const long got = read_(fd_, block_.data(), size);
    if (got > 0) {
      begin_ = 0;
      end_ = static_cast<std::size_t>(got);
      return true;
    }
    if (got == 0) {
      last_ = kEnd;
      return false;
    }
    int error = errno;
    if (would_block(error)) {
      error = platform::wait_until_ready(fd_, false);
    }
    if (error != 0 && error != EINTR) {
      errno_ = error;
      last_ = kError;
      return false;
    }
  }
}

std::string FdSource::error_message() const {
  return platform::describe_error(errno_);
}

void FdSource::finish() {
  if (begin_ < end_) {
    // Runs that share one input file each take their own numbers.
    platform::seek_back(fd_, end_ - begin_);
    begin_ = end_;
  }
  if (last_ < 0 || last_ == '\n' || !platform::is_terminal(fd_)) {
    return;
  }
  // A typed line reaches the reader whole, so what is left of it has arrived;
  // a look that does not wait keeps this from ever waiting for another line.
  for (unsigned char byte = 0;
       platform::byte_ready(fd_) && read_(fd_, &byte, 1) == 1 && byte != '\n';) {
  }
}

FdSink::FdSink(int fd, SinkCalls calls)
    : fd_(fd), calls_(calls), kind_(platform::examine_output(fd)) {}

bool FdSink::write_line(std::string_view text) {
  mark_output_begun();
  const std::string_view line = platform::with_native_line_end(text, native_line_);
  // Where a write can block, the last look at a pending stop signal before
  // it is the one a NothingOutScope makes, after which the handler itself
  // ends the run: no signal can land unseen in between and leave the write
  // waiting. A terminal or a socket is waited on first, so that its write
  // does not block before its first byte.
  if (kind_.wait_before_write && !wait_until_writable(0)) {
    return false;
  }
  if (pending_stop_signal() != 0 && !kind_.whole_or_nothing) {
    return stopped();
  }
  long put = 0;
  {
    const NothingOutScope nothing_out(kind_.whole_or_nothing);
    put = calls_.write(fd_, line.data(), line.size());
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
    const NothingOutScope nothing_out(kind_.whole_or_nothing && written == 0);
    put = calls_.write(fd_, line.data() + written, line.size() - written);
  }
}

bool FdSink::wait_until_writable(std::size_t written_of_line) {
  for (;;) {
    int error = 0;
    {
      const NothingOutScope nothing_out(written_of_line == 0);
      error = calls_.wait(fd_, true);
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
  if (platform::reader_gone(error)) {
    message_.clear();
    return false;
  }
  message_ = platform::describe_error(error);
  if (written_of_line > 0 && kind_.regular_file) {
    // Cut the file back to the end of the last whole line, unless bytes
    // that are not ours follow: a file opened without truncation can go on.
    message_ += cut_back(written_of_line);
  }
  return false;
}

std::string FdSink::cut_back(std::size_t written) {
  const std::int64_t end = calls_.position(fd_);
  if (end < 0) {
    return "; the last line is incomplete: " + platform::describe_error(errno);
  }
  return platform::cut_back(fd_, written, end);
}

}  // namespace graphgen
