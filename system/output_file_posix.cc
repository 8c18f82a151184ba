#ifndef _WIN32

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "system/output_file.h"
#include "system/output_file_platform.h"
#include "system/stop_signals.h"

namespace graphgen {

namespace platform {

int close_file(int fd) {
  return close(fd);
}

bool rename_over(const std::string& from, const std::string& to) {
  return rename(from.c_str(), to.c_str()) == 0;
}

void remove_file(const std::string& path) {
  unlink(path.c_str());
}

std::string file_error() {
  return std::strerror(errno);
}

}  // namespace platform

Outcome WholeFile::open() {
  struct stat st {};
  if (stat(path_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    // A device, a FIFO or a socket is written to as it is: it cannot
    // appear whole, and it must never be replaced by a file.
    fd_ = ::open(path_.c_str(), O_WRONLY);
    return fd_ < 0 ? Outcome::io_error(platform::file_error()) : Outcome::success();
  }
  // A symbolic link stays, and the file it names is replaced.
  if (lstat(path_.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* target = realpath(path_.c_str(), nullptr)) {
      path_ = target;
      std::free(target);
    }
  }
  std::string name = platform::temporary_prefix(path_) + "XXXXXX";
  fd_ = mkstemp(name.data());
  if (fd_ < 0) {
    return Outcome::io_error(platform::file_error());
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
  return Outcome::success();
}

}  // namespace graphgen

#endif  // !_WIN32
