#ifndef GRAPHGEN_SYSTEM_FD_STREAM_H_
#define GRAPHGEN_SYSTEM_FD_STREAM_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "generator/byte_source.h"
#include "generator/line_sink.h"
#include "generator/outcome.h"
#include "system/fd_stream_platform.h"

namespace graphgen {

/// Reads a file descriptor so that nothing past the last byte the reader
/// needs is taken from it: a pipe or a terminal one byte per call, so that a
/// line typed at a terminal or written into a pipe that stays open is acted
/// on at once; a regular file in blocks, whose unread rest finish() gives
/// back by moving the file's position. A non-blocking descriptor is waited on
/// until it has a byte.
class FdSource : public ByteSource {
 public:
  /// The system's read(2), or a stand-in with the same contract.
  using ReadCall = long (*)(int fd, unsigned char* buffer, std::size_t size);

  explicit FdSource(int fd, ReadCall read_call = platform::read_some);
  /// A source for a file that the reader reads to its end, a pipe
  /// included: in blocks whatever it is, its bytes as they are.
  static FdSource whole(int fd);
  int next() override;
  long read(unsigned char* buffer, std::size_t size) override;
  std::string error_message() const override;
  /// For a source made by whole() on a regular file: back to where it stood
  /// when it was made.
  bool rewind() override;
  /// Gives a regular file back what was read ahead. At a terminal, reads and
  /// drops the rest of the line the last byte came from, so that nothing
  /// typed on it reaches the next program; reads only what has already
  /// arrived, and nothing when that byte was the newline.
  void finish() override;

 private:
  /// Reads the next bytes into block_, as many as fit in blocks, one
  /// otherwise. Returns false, with last_ set, at the end or on an error.
  bool refill();

  int fd_;
  ReadCall read_;
  bool in_blocks_;  // a regular file, read a block at a time
  int errno_ = 0;
  int last_ = kEnd;          // the last value next() returned
  std::int64_t start_ = -1;  // where whole() found a regular file; -1 for anything else
  std::array<unsigned char, 4096> block_{};
  std::size_t begin_ = 0;  // the next byte of block_ to hand out
  std::size_t end_ = 0;    // the end of what block_ holds
};

/// Standard input, its bytes as they are: the reader treats CR as
/// whitespace and Ctrl-Z as the end itself.
FdSource standard_input();

/// A file opened for reading, its bytes as they are; closed with the object.
class InputFile {
 public:
  InputFile() = default;
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  /// Opens `path`; on failure the message is the reason, without the path.
  [[nodiscard]] Outcome open(const std::string& path);
  /// The descriptor, once open() succeeded.
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

/// The system calls a sink makes. Tests put stand-ins in, to make a call
/// fail, or a signal land, at a chosen moment.
struct SinkCalls {
  /// write(2): how many bytes went out, or -1 with errno set.
  long (*write)(int fd, const char* data, std::size_t size) = platform::write_some;
  /// Waits until `fd` can be written: 0, or the errno of a failed wait.
  int (*wait)(int fd, bool writing) = platform::wait_until_ready;
  /// Where a regular file stands, or -1 with errno set.
  std::int64_t (*position)(int fd) = platform::file_position;
};

/// How a sink hands its lines to the system.
enum class Buffering {
  kLines,   // one write(2) per line, before write_line() or filled() returns
  kBlocks,  // whole lines gathered into blocks, written when the next line
            // does not fit and at flush()
};

/// Hands lines to the system with write(2): in line mode one call per line
/// before write_line() or filled() returns (on a terminal or a socket, a
/// poll(2) comes first), the lines of room() each by itself; in block mode
/// whole lines gathered into one buffer, allocated once, and written a block
/// at a time. A block is at most PIPE_BUF on a pipe, where a write that size
/// is whole or nothing, and 64 KiB elsewhere.
/// A non-blocking descriptor is waited on.
/// What cannot go out whole into a regular file is cut back to its last
/// whole line. A stop signal (see catch_stop_signals()) is answered between
/// writes, and inside one at the next line end: a line that is partly out is
/// finished first, and no line that has not begun is started. Lines that
/// were gathered but not yet written are dropped then.
class FdSink : public LineGatherer {
 public:
  /// `line_end` is kLf or kCrLf: each line's "\n" becomes it.
  explicit FdSink(int fd, SinkCalls calls = {}, Buffering buffering = Buffering::kLines,
                  std::string_view line_end = platform::native_line_end());
  std::string error_message() const override { return message_; }
  /// In block mode, a block no larger than the lines to come need, made at
  /// the first line.
  void expect(std::uint64_t most_bytes) override;

 private:
  /// In block mode hands `lines` to the system in one write; in line mode
  /// each of them by itself, in order.
  bool hand_on(std::string_view lines) override;
  /// Hands `lines`, one or more whole lines, to the system before it returns.
  bool write_out(std::string_view lines);
  /// In line mode: hands each of `lines`, whole lines, to the system by
  /// itself, in order.
  bool write_each(std::string_view lines);
  /// After a first write(2) that returned `put`: writes the rest of
  /// `lines`, waiting, retrying or giving up as the error says.
  bool finish_write(std::string_view lines, long put);
  /// Gives up on the rest because a stop signal is in; returns false.
  bool stopped();
  bool fail(int error, std::size_t written_of_line);
  bool wait_until_writable(std::size_t written_of_line);
  /// Cuts a regular file back to before the `written` bytes of the line that
  /// failed; returns what the message should add.
  std::string cut_back(std::size_t written);

  int fd_;
  SinkCalls calls_;
  // A terminal or a socket can block a write with nothing out and then take
  // part of a line: it is waited on first, where a stop signal may end the
  // run at once, so that the write itself does not block before its first
  // byte.
  platform::OutputKind kind_;
  std::string message_;
  // The most bytes one write takes whole or not at all: PIPE_BUF on a pipe,
  // 0 where no write is.
  std::size_t atomic_size_ = 0;
};

}  // namespace graphgen

#endif  // GRAPHGEN_SYSTEM_FD_STREAM_H_
