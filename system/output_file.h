#ifndef GRAPHGEN_SYSTEM_OUTPUT_FILE_H_
#define GRAPHGEN_SYSTEM_OUTPUT_FILE_H_

#include <string>

#include "generator/ports.h"

namespace graphgen {

/// A file that appears whole under its name, or not at all: it is written
/// under a temporary name in the same folder, and renamed over the name
/// only once everything is in, so that an older file of that name stays as
/// it was until then. A stop signal removes the temporary file (see
/// remove_on_stop()); so does destroying it uncommitted. A path that names
/// something other than a regular file, such as /dev/null or a FIFO, is
/// written to as it is, and a symbolic link is followed: the link stays, and
/// the file it names is replaced.
class WholeFile {
 public:
  /// Names the file; nothing is created before open().
  explicit WholeFile(std::string path);
  ~WholeFile();
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;

  /// Creates the temporary file beside the path, or opens what is not a
  /// regular file as it is. On failure the message is the system's reason,
  /// without the path.
  [[nodiscard]] Outcome open();
  /// The descriptor to write to, once open() succeeded; -1 before.
  int fd() const { return fd_; }
  /// Closes the file and renames it over the path. On failure the message is
  /// the system's reason, without the path, and the temporary file is gone.
  [[nodiscard]] Outcome commit();

 private:
  /// Closes and removes the temporary file, if any.
  void discard();
  /// Stops looking after the temporary name.
  void forget();

  std::string path_;
  std::string temporary_;  // empty once renamed or removed
  int fd_ = -1;
  int place_ = -1;  // where remove_on_stop() keeps the temporary name
};

}  // namespace graphgen

#endif  // GRAPHGEN_SYSTEM_OUTPUT_FILE_H_
