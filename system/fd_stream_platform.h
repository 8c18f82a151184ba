#ifndef GRAPHGEN_SYSTEM_FD_STREAM_PLATFORM_H_
#define GRAPHGEN_SYSTEM_FD_STREAM_PLATFORM_H_

// The few system calls that FdSource and FdSink make, one version for POSIX
// (fd_stream_posix.cc) and one for Windows (fd_stream_win32.cc), so that
// the fault logic of fd_stream.cc holds no platform code.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace graphgen::platform {

/// What kind of file a descriptor writes to, as far as the sink cares.
struct OutputKind {
  bool regular_file = false;       // a line cut short can be cut off again
  bool whole_or_nothing = false;   // a pipe: each line goes out whole or not at all
  bool wait_before_write = false;  // a terminal or a socket: a write can block with nothing out
};

/// The most bytes that a write to a pipe takes whole or not at all.
std::size_t atomic_pipe_write();

/// Looks at `fd`. On Windows it also makes sure that no C runtime
/// translation stands between the sink and the file.
OutputKind examine_output(int fd);

/// Makes reads of `fd` hand its bytes over as they are: on Windows it takes
/// the descriptor out of the C runtime's text mode, which would hold a CR
/// back until it sees what follows.
void read_bytes_as_they_are(int fd);

/// Writes up to `size` bytes; returns how many went out, or -1 with errno
/// set. A write that fails part of the way through returns the part first.
long write_some(int fd, const char* data, std::size_t size);

/// Reads up to `size` bytes into `buffer`: how many, 0 at the end, or -1
/// with errno set.
long read_some(int fd, unsigned char* buffer, std::size_t size);

/// Opens `path` (UTF-8) for reading, its bytes as they are: the descriptor,
/// or -1 with errno set.
int open_for_reading(const std::string& path);
/// Closes `fd`.
void close_descriptor(int fd);

/// Whether `fd` reads from a regular file, whose position can be moved back.
bool is_regular_file(int fd);

/// Moves the position of the regular file `fd` back by `bytes`.
void seek_back(int fd, std::size_t bytes);

/// Waits until the non-blocking `fd` can be read or written. Returns 0, or
/// the errno of a failed wait; a signal that interrupts it gives EINTR.
int wait_until_ready(int fd, bool writing);

/// Whether `fd` is a terminal, and whether a byte can be read from it now
/// without waiting.
bool is_terminal(int fd);
bool byte_ready(int fd);

/// Whether a failed write met a pipe whose reader has gone, where the system
/// says so with an error instead of SIGPIPE: the run then ends quietly.
bool reader_gone(int error);

/// The reason for `error`, as one line of text.
std::string describe_error(int error);

/// The system's text line end: "\n" on POSIX, "\r\n" on Windows.
#ifdef _WIN32
/// `text`, UTF-8 as the command line gives it, in the UTF-16 of the wide
/// file calls. Converted once, so that every call names the same file.
std::wstring wide(const std::string& text);

inline std::string_view native_line_end() {
  return "\r\n";
}
#else
inline std::string_view native_line_end() {
  return "\n";
}
#endif

/// The position of the regular file `fd`, or -1 with errno set.
std::int64_t file_position(int fd);

/// Moves the position of the regular file `fd` to `offset`: whether it did.
bool seek_to(int fd, std::int64_t offset);

/// After a line failed with `written` of its bytes out into the regular
/// file `fd`, whose position is now `end`: cuts the file back to where the
/// line began, unless bytes that are not ours follow. Returns what the
/// message should add, empty when the file now ends with the last whole line.
std::string cut_back(int fd, std::size_t written, std::int64_t end);

}  // namespace graphgen::platform

#endif  // GRAPHGEN_SYSTEM_FD_STREAM_PLATFORM_H_
