#include "system/output_file.h"

#include <utility>

#include "system/output_file_platform.h"
#include "system/stop_signals.h"

namespace graphgen {

namespace platform {

std::string temporary_prefix(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(0, base) + "." + path.substr(base) + ".graphgen-";
}

}  // namespace platform

WholeFile::WholeFile(std::string path) : path_(std::move(path)) {}

Outcome WholeFile::commit() {
  const int fd = fd_;
  fd_ = -1;
  if (platform::close_file(fd) != 0 ||
      (!temporary_.empty() && !platform::rename_over(temporary_, path_))) {
    Outcome failed = Outcome::io_error(platform::file_error());
    discard();
    return failed;
  }
  forget();
  return Outcome::success();
}

void WholeFile::discard() {
  if (fd_ >= 0) {
    platform::close_file(fd_);
    fd_ = -1;
  }
  if (!temporary_.empty()) {
    platform::remove_file(temporary_);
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
