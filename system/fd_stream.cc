#include "system/fd_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "generator/convert.h"
#include "system/fd_stream_platform.h"
#include "system/stop_signals.h"

namespace graphgen {

namespace {

bool would_block(int error) {
  // EAGAIN and EWOULDBLOCK are the same value on most systems, not all.
#if EAGAIN == EWOULDBLOCK
  return error == EAGAIN;
#else
  return error == EAGAIN || error == EWOULDBLOCK;
#endif
}

}  // namespace

FdSource::FdSource(int fd, ReadCall read_call)
    : fd_(fd), read_(read_call), in_blocks_(platform::is_regular_file(fd)) {}

FdSource FdSource::whole(int fd) {
  platform::read_bytes_as_they_are(fd);
  FdSource source(fd);
  if (source.in_blocks_) {
    source.start_ = platform::file_position(fd);
  }
  source.in_blocks_ = true;
  return source;
}

bool FdSource::rewind() {
  if (start_ < 0 || !platform::seek_to(fd_, start_)) {
    return false;
  }
  begin_ = end_ = 0;
  last_ = kEnd;
  return true;
}

long FdSource::read(unsigned char* buffer, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  if (begin_ == end_ && !refill()) {
    return last_ == kEnd ? 0 : -1;
  }
  const std::size_t count = std::min(size, end_ - begin_);
  std::memcpy(buffer, block_.data() + begin_, count);
  begin_ += count;
  last_ = buffer[count - 1];
  return static_cast<long>(count);
}

Outcome InputFile::open(const std::string& path) {
  fd_ = platform::open_for_reading(path);
  return fd_ >= 0 ? Outcome::success() : Outcome::io_error(std::strerror(errno));
}

InputFile::~InputFile() {
  if (fd_ >= 0) {
    platform::close_descriptor(fd_);
  }
}

FdSource standard_input() {
  platform::read_bytes_as_they_are(0);
  return FdSource(0);
}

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

namespace {

constexpr std::size_t kLargeBlock = std::size_t{1} << 16;

/// How many bytes of the line that `written` stands in are out: those after
/// the last line end before it.
std::size_t line_part(std::string_view lines, std::size_t written) {
  const std::size_t last_end = lines.substr(0, written).rfind('\n');
  return last_end == std::string_view::npos ? written : written - last_end - 1;
}

/// Where the line that `written` stands in ends: `written` itself between
/// two lines.
std::size_t line_end_from(std::string_view lines, std::size_t written) {
  if (line_part(lines, written) == 0) {
    return written;
  }
  const std::size_t end = lines.find('\n', written);
  return end == std::string_view::npos ? lines.size() : end + 1;
}

}  // namespace

FdSink::FdSink(int fd, SinkCalls calls, Buffering buffering, std::string_view line_end)
    : LineGatherer(line_end, 0), fd_(fd), calls_(calls), kind_(platform::examine_output(fd)) {
  if (kind_.whole_or_nothing) {
    atomic_size_ = platform::atomic_pipe_write();
  }
  if (buffering == Buffering::kBlocks) {
    set_block_bytes(kind_.whole_or_nothing ? atomic_size_ : kLargeBlock);
  }
}

void FdSink::expect(std::uint64_t most_bytes) {
  // A small case needs only its own bytes, and no 64 KiB to be made.
  constexpr std::size_t kSmallestBlock = 256;
  // set_block_bytes() leaves a block that is made as it is.
  if (block_bytes() > 0 && most_bytes < block_bytes()) {
    std::size_t bytes = std::max(kSmallestBlock, convert<std::size_t>(most_bytes));
    if (kind_.whole_or_nothing) {
      bytes = std::min(bytes, atomic_size_);
    }
    set_block_bytes(bytes);
  }
}

bool FdSink::hand_on(std::string_view lines) {
  return block_bytes() == 0 ? write_each(lines) : write_out(lines);
}

inline bool FdSink::write_out(std::string_view lines) {
  mark_output_begun();
  // Where a write can block, the last look at a pending stop signal before
  // it is the one a NothingOutScope makes, after which the handler itself
  // ends the run: no signal can land unseen in between and leave the write
  // waiting. A terminal or a socket is waited on first, so that its write
  // does not block before its first byte.
  if (kind_.wait_before_write && !wait_until_writable(0)) {
    return false;
  }
  // Only a write of at most PIPE_BUF into a pipe goes out whole or not at
  // all; a longer line, such as a line of --groups, can be cut there too.
  const bool whole_or_nothing = kind_.whole_or_nothing && lines.size() <= atomic_size_;
  if (pending_stop_signal() != 0 && !whole_or_nothing) {
    return stopped();
  }
  long put = 0;
  {
    const NothingOutScope nothing_out(whole_or_nothing);
    // The system's write called directly, not through the pointer: after
    // each system call the branch predictors may be cold, and a call per
    // line is the whole cost of the per-line forms beside the write itself.
    put = calls_.write == platform::write_some
              ? platform::write_some(fd_, lines.data(), lines.size())
              : calls_.write(fd_, lines.data(), lines.size());
  }
  // Almost always everything goes out in one call.
  return put == static_cast<long>(lines.size()) || finish_write(lines, put);
}

bool FdSink::write_each(std::string_view lines) {
  while (!lines.empty()) {
    // Past the newline; the whole rest if there were none.
    const std::size_t size = std::min(lines.find('\n'), lines.size() - 1) + 1;
    // write_out() is inlined here, so that each write returns straight into
    // this loop: after a system call the processor may have lost its record
    // of the calls it returns through, and each return to a deeper caller
    // would then cost about as much as making the line.
    if (!write_out(lines.substr(0, size))) {
      return false;
    }
    lines.remove_prefix(size);
  }
  return true;
}

bool FdSink::finish_write(std::string_view lines, long put) {
  std::size_t written = 0;
  // Once a stop signal is in, only the line in hand is finished.
  std::size_t target = lines.size();
  for (;;) {
    if (put > 0) {
      written += static_cast<std::size_t>(put);
    } else {
      const int error = put < 0 ? errno : EIO;
      if (error != EINTR && !would_block(error)) {
        return fail(error, line_part(lines, written));
      }
      if (would_block(error) && !wait_until_writable(line_part(lines, written))) {
        return false;
      }
    }
    if (pending_stop_signal() != 0) {
      target = line_end_from(lines, written);
    }
    if (written == target) {
      return written == lines.size() || stopped();
    }
    const NothingOutScope nothing_out(target - written <= atomic_size_ &&
                                      line_part(lines, written) == 0);
    put = calls_.write(fd_, lines.data() + written, target - written);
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
