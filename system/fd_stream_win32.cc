#ifdef _WIN32

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "system/fd_stream_platform.h"

namespace graphgen::platform {

namespace {

HANDLE handle_of(int fd) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// The system's own reason for the last failed call, for the message.
DWORD last_error = 0;

/// The errno that stands for the system's `error`, as the sink tells errors
/// apart by errno.
int errno_for(DWORD error) {
  last_error = error;
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    // The pipe is closing (what Windows says), not connected (what wine
    // says) or broken: its reader has gone.
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:
    case ERROR_BROKEN_PIPE:
      return EPIPE;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    case ERROR_ACCESS_DENIED:
      return EACCES;
    default:
      return EIO;
  }
}

}  // namespace

/// `text`, UTF-8 as the command line gives it, in the UTF-16 of the wide
/// file calls. Converted once, so that every call names the same file.
std::wstring wide(const std::string& text) {
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring converted(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
  if (size > 0) {
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), converted.data(),
                        size);
  }
  return converted;
}

int open_for_reading(const std::string& path) {
  return _wopen(wide(path).c_str(), _O_RDONLY | _O_BINARY);
}

void close_descriptor(int fd) {
  _close(fd);
}

std::size_t atomic_pipe_write() {
  // Windows makes no such promise; examine_output() never says "pipe".
  return 0;
}

OutputKind examine_output(int fd) {
  OutputKind kind;
  kind.regular_file = GetFileType(handle_of(fd)) == FILE_TYPE_DISK;
  return kind;
}

long write_some(int fd, const char* data, std::size_t size) {
  // WriteFile says how much went out even when it fails part of the way
  // through, which the C runtime's _write does not; and with the line ends
  // written here, no text mode stands between a line and where it began.
  DWORD put = 0;
  const BOOL ok = WriteFile(handle_of(fd), data, static_cast<DWORD>(size), &put, nullptr);
  if (put > 0) {
    return static_cast<long>(put);
  }
  if (ok) {
    return 0;
  }
  errno = errno_for(GetLastError());
  return -1;
}

void read_bytes_as_they_are(int fd) {
  _setmode(fd, _O_BINARY);
}

long read_some(int fd, unsigned char* buffer, std::size_t size) {
  return _read(fd, buffer, static_cast<unsigned>(size));
}

bool is_regular_file(int fd) {
  return GetFileType(handle_of(fd)) == FILE_TYPE_DISK;
}

void seek_back(int fd, std::size_t bytes) {
  _lseeki64(fd, -static_cast<long long>(bytes), SEEK_CUR);
}

int wait_until_ready(int, bool) {
  // Windows has no non-blocking standard descriptors to wait on.
  return 0;
}

bool is_terminal(int) {
  // The rest of a typed line is left to the console.
  return false;
}

bool byte_ready(int) {
  return false;
}

bool reader_gone(int error) {
  // Windows has no SIGPIPE: a closed pipe ends the run quietly here.
  return error == EPIPE;
}

std::string describe_error(int error) {
  std::string text = std::strerror(error);
  if (error == EIO && last_error != 0) {
    text += " (Windows error " + std::to_string(last_error) + ")";
  }
  return text;
}

std::int64_t file_position(int fd) {
  LARGE_INTEGER position{};
  if (!SetFilePointerEx(handle_of(fd), LARGE_INTEGER{}, &position, FILE_CURRENT)) {
    errno = errno_for(GetLastError());
    return -1;
  }
  return position.QuadPart;
}

bool seek_to(int fd, std::int64_t offset) {
  LARGE_INTEGER to{};
  to.QuadPart = offset;
  return SetFilePointerEx(handle_of(fd), to, nullptr, FILE_BEGIN) != 0;
}

std::string cut_back(int fd, std::size_t written, std::int64_t end) {
  const HANDLE file = handle_of(fd);
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size)) {
    return "; the last line is incomplete: " + describe_error(errno_for(GetLastError()));
  }
  if (size.QuadPart > end) {
    return "; the last line is incomplete, as the file goes on after it";
  }
  LARGE_INTEGER start{};
  start.QuadPart = end - static_cast<LONGLONG>(written);
  // A handle that may write may still not be allowed to set the end of the
  // file: wine's handles for files that a Unix shell handed down are not.
  if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN) || !SetEndOfFile(file)) {
    return "; cutting the file back to its last whole line failed: " +
           describe_error(errno_for(GetLastError()));
  }
  return {};
}

}  // namespace graphgen::platform

#endif  // _WIN32
