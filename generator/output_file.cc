#include "generator/output_file.h"

#include <cerrno>
#include <cstring>

#include "generator/stop_signals.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#endif

namespace graphgen {

namespace {

/// The temporary name beside `path`, hidden where a leading dot hides:
/// "tests/.01.in.graphgen-" and a suffix that makes it new.
std::string temporary_prefix(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(0, base) + "." + path.substr(base) + ".graphgen-";
}

}  // namespace

#ifndef _WIN32

namespace {

// The calls that put a file in place or take it away.

int close_file(int fd) {
  return close(fd);
}

bool rename_over(const std::string& from, const std::string& to) {
  return rename(from.c_str(), to.c_str()) == 0;
}

void remove_file(const std::string& path) {
  unlink(path.c_str());
}

std::string last_error() {
  return std::strerror(errno);
}

}  // namespace

WholeFile::WholeFile(std::string path) : path_(std::move(path)) {
  struct stat st {};
  if (stat(path_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    // A device, a FIFO or a socket is written to as it is: it cannot
    // appear whole, and it must never be replaced by a file.
    fd_ = open(path_.c_str(), O_WRONLY);
    error_ = fd_ < 0 ? last_error() : "";
    return;
  }
  // A symbolic link stays, and the file it names is replaced.
  if (lstat(path_.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* target = realpath(path_.c_str(), nullptr)) {
      path_ = target;
      std::free(target);
    }
  }
  std::string name = temporary_prefix(path_) + "XXXXXX";
  fd_ = mkstemp(name.data());
  if (fd_ < 0) {
    error_ = last_error();
    return;
  }
  temporary_ = std::move(name);
  // The mode a new file would get from the shell, or the one the file being
  // replaced has: mkstemp() makes it readable by its owner alone.
  mode_t mode = 0;
  if (stat(path_.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  fchmod(fd_, mode);
  place_ = remove_on_stop(temporary_.c_str());
}

#else

namespace {

int close_file(int fd) {
  return _close(fd);
}

bool rename_over(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

void remove_file(const std::string& path) {
  DeleteFileA(path.c_str());
}

std::string last_error() {
  return "Windows error " + std::to_string(GetLastError());
}

}  // namespace

WholeFile::WholeFile(std::string path) : path_(std::move(path)) {
  // A device, such as NUL or a console, is written to as it is.
  const HANDLE existing =
      CreateFileA(path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (existing != INVALID_HANDLE_VALUE) {
    if (GetFileType(existing) != FILE_TYPE_DISK) {
      fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(existing), _O_BINARY);
      if (fd_ < 0) {
        CloseHandle(existing);
        error_ = "no descriptor for the file";
      }
      return;
    }
    CloseHandle(existing);
  }
  // Shared for deletion, so that a stop signal can remove it while open.
  for (unsigned attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    const std::string name = temporary_prefix(path_) + std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(GetTickCount64() + attempt);
    const HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_FILE_EXISTS) {
        continue;
      }
      error_ = last_error();
      return;
    }
    fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY);
    if (fd_ < 0) {
      CloseHandle(file);
      DeleteFileA(name.c_str());
      error_ = "no descriptor for the file";
      return;
    }
    temporary_ = name;
  }
  if (fd_ < 0) {
    error_ = "no free temporary name";
    return;
  }
  place_ = remove_on_stop(temporary_.c_str());
}

#endif

std::string WholeFile::commit() {
  const int fd = fd_;
  fd_ = -1;
  if (close_file(fd) != 0 || (!temporary_.empty() && !rename_over(temporary_, path_))) {
    const std::string reason = last_error();
    discard();
    return reason;
  }
  forget();
  return {};
}

void WholeFile::discard() {
  if (fd_ >= 0) {
    close_file(fd_);
    fd_ = -1;
  }
  if (!temporary_.empty()) {
    remove_file(temporary_);
    forget();
  }
}

WholeFile::~WholeFile() {
  discard();
}

void WholeFile::forget() {
  // The name is no longer ours to remove: renamed, or removed already.
  forget_on_stop(place_);
  place_ = -1;
  temporary_.clear();
}

}  // namespace graphgen
