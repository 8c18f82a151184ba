#ifndef GRAPHGEN_GENERATOR_OUTPUT_FILE_H_
#define GRAPHGEN_GENERATOR_OUTPUT_FILE_H_

#include <string>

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
  /// Creates the temporary file beside `path`. On failure fd() is -1, and
  /// error() says why.
  explicit WholeFile(std::string path);
  ~WholeFile();
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;

  int fd() const { return fd_; }
  const std::string& error() const { return error_; }
  /// Closes the file and renames it over the path. Returns the reason it
  /// failed, in which case the temporary file is gone too; empty on success.
  std::string commit();

 private:
  /// Closes and removes the temporary file, if any.
  void discard();
  /// Stops looking after the temporary name.
  void forget();

  std::string path_;
  std::string temporary_;  // empty once renamed or removed
  int fd_ = -1;
  int place_ = -1;  // where remove_on_stop() keeps the temporary name
  std::string error_;
};

}  // namespace graphgen

#endif  // GRAPHGEN_GENERATOR_OUTPUT_FILE_H_
