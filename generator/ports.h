#ifndef GRAPHGEN_GENERATOR_PORTS_H_
#define GRAPHGEN_GENERATOR_PORTS_H_

// What the case exchanges with the layers around it: bytes in, lines out,
// and how a step ended. The system layer implements the two ports on file
// descriptors; tests and the fuzzer implement them in memory.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace graphgen {

/// A stream of input bytes, pulled one at a time so that the reader never
/// asks for more than it needs.
class ByteSource {
 public:
  static constexpr int kEnd = -1;    // no more bytes
  static constexpr int kError = -2;  // the read failed; error_message() says why

  virtual ~ByteSource() = default;
  /// The next byte as 0..255, or kEnd, or kError.
  virtual int next() = 0;
  /// After kError: the reason, as one line of text.
  virtual std::string error_message() const = 0;
  /// Called once the reader needs no more bytes, whether it accepted the
  /// input or not.
  virtual void finish() {}
  /// Starts again from the first byte this source gave, where it can, as a
  /// regular file can and a pipe cannot: whether it did. Asked before
  /// anything is read, it tells whether the source can be read twice.
  virtual bool rewind() { return false; }
  /// The next bytes, up to `size` of them, for a reader that takes many:
  /// how many were read, 0 at the end, or -1 after an error.
  virtual long read(unsigned char* buffer, std::size_t size) {
    long count = 0;
    for (; static_cast<std::size_t>(count) < size; ++count) {
      const int byte = next();
      if (byte < 0) {
        return count > 0 ? count : (byte == kEnd ? 0 : -1);
      }
      buffer[count] = static_cast<unsigned char>(byte);
    }
    return count;
  }
};

/// Where the lines of a test case go. Each call hands over one whole line,
/// newline included. A sink passes it on before returning, or gathers whole
/// lines and passes them on at flush() at the latest: either way, a run
/// stopped from outside leaves whole lines only.
class LineSink {
 public:
  virtual ~LineSink() = default;
  /// Writes `line`, or keeps it for a later write. Returns false when it
  /// could not be written in full; the run then stops at once.
  [[nodiscard]] virtual bool write_line(std::string_view line) = 0;
  /// Writes whatever lines are kept. Returns false as write_line() does.
  [[nodiscard]] virtual bool flush() { return true; }
  /// After a failed write_line(): the reason, as one line of text. Empty when
  /// the run should end quietly, as when the reader of a pipe has gone.
  virtual std::string error_message() const = 0;

  /// The most bytes the lines still to come will take: a sink that gathers
  /// lines may size its buffer to them instead of to its largest block.
  virtual void expect(std::uint64_t /*most_bytes*/) {}

  // Lines written in place: a writer that makes many lines fills room()
  // with whole lines, ending in line_end(), and hands them over with
  // filled(), with no call per line. A sink that gathers lines into blocks
  // keeps them there; one that hands each line on by itself may offer room
  // too, and hands each line of it on by itself at filled(). A sink that
  // offers no room takes its lines through write_line(), one call each.

  /// Whether room() is offered.
  virtual bool offers_room() const { return false; }
  /// Room for whole lines: at least `bytes` bytes, and 8 more that may be
  /// overwritten but are never handed on; `bytes` is set to how many there
  /// are. nullptr when the lines gathered before could not be written, as
  /// write_line() fails.
  virtual char* room(std::size_t& /*bytes*/) { return nullptr; }
  /// Takes the first `bytes` bytes of room() as written, whole lines all.
  /// Returns false as write_line() does.
  [[nodiscard]] virtual bool filled(std::size_t /*bytes*/) { return false; }
  /// The line end for lines written into room(): "\n", or "\r\n" where the
  /// sink's system wants that.
  virtual std::string_view line_end() const { return "\n"; }
};

/// The two line ends a case can have: LF, and CR LF, which Windows tools
/// want.
inline constexpr std::string_view kLf = "\n";
inline constexpr std::string_view kCrLf = "\r\n";

/// `line`, which ends in "\n", with `line_end` (kLf or kCrLf) instead: itself
/// for LF, built in `buffer` for CR LF. Inline, as it is on the way of every
/// line.
inline std::string_view with_line_end(std::string_view line, std::string_view line_end,
                                      std::string& buffer) {
  if (line_end.size() == 1) {
    return line;
  }
  buffer.assign(line.substr(0, line.size() - 1));
  buffer += line_end;
  return buffer;
}

/// Process exit statuses; scripts rely on these values.
enum class ExitStatus : int {
  kSuccess = 0,   // the whole test case was written
  kIoError = 1,   // standard input or output failed; output may hold whole lines only
  kRejected = 2,  // the input was refused; nothing was written to standard output
  kMismatch = 1,  // --check and --self-test: the bytes are not what they should be
};

/// How a step ended, wherever a step can fail and its message reaches the
/// user. `message` is one line of text, without the program name or a
/// newline, saying what went wrong; it is empty on success, and after a
/// failure that should end the run quietly (the reader of a pipe has gone).
struct Outcome {
  ExitStatus status = ExitStatus::kSuccess;
  std::string message;

  bool ok() const { return status == ExitStatus::kSuccess; }

  static Outcome success() { return {}; }
  static Outcome io_error(std::string message) {
    return {ExitStatus::kIoError, std::move(message)};
  }
  static Outcome rejected(std::string message) {
    return {ExitStatus::kRejected, std::move(message)};
  }
  static Outcome mismatch(std::string message) {
    return {ExitStatus::kMismatch, std::move(message)};
  }
};

}  // namespace graphgen

#endif  // GRAPHGEN_GENERATOR_PORTS_H_
