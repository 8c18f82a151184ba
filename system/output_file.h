#ifndef GRAPHGEN_SYSTEM_OUTPUT_FILE_H_
#define GRAPHGEN_SYSTEM_OUTPUT_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "generator/outcome.h"
#include "system/stop_signals.h"

namespace graphgen {

#ifndef _WIN32
/// The calls by which a WholeFile makes its temporary, in a table that tests
/// may fill with stand-ins, as sqlite's table of system calls: so that the
/// path a file system without unnamed temporaries makes a run take (NFS,
/// vfat, FUSE) runs here too.
struct TemporaryCalls {
  /// openat(2), asked for the unnamed temporary (O_TMPFILE) and the named
  /// one (O_CREAT | O_EXCL): a descriptor, or -1 with errno set.
  int (*open_at)(int folder, const char* name, int flags, unsigned mode);
};

/// The calls in use by every WholeFile; a test puts stand-ins in, and the
/// system's back.
TemporaryCalls& temporary_calls();
#endif

/// A file that appears whole under its name, or not at all, as `>` would
/// open it: a symbolic link is followed (a dangling one to the name it
/// points at, which is then made), and the file it leads to is replaced. The
/// file is written where no reader sees it (an unnamed temporary where the
/// system has them, else a hidden name beside it, which a stop signal
/// removes) and put in place by commit_together() only once everything is
/// in, so that an older file stays as it was until then. What is not a
/// regular file, such as /dev/null or a FIFO, and what a name does not lead
/// to (a deleted file behind /dev/stdout), is written through as it is:
/// nothing replaces it.
class WholeFile {
 public:
  /// Names the file; nothing is looked at before open().
  explicit WholeFile(std::string path);
  /// Removes what was written, unless it was put in place.
  ~WholeFile();
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;

  /// Finds where the path leads, checks what can be known before anything
  /// is written (a folder, a loop of links, a file that could not be
  /// replaced), and creates the temporary file, or opens what is written
  /// through as it is. On failure the message is the reason, without the
  /// path: kRejected for a name that -o cannot take (a folder, a mount
  /// point, another user's file in a sticky folder, an append-only folder),
  /// kIoError where the system failed.
  [[nodiscard]] Outcome open();
  /// The descriptor to write to, once open() succeeded; -1 before.
  int fd() const { return fd_; }
  /// Whether this and `other`, both open, lead to the same file, under
  /// whatever names.
  bool same_file(const WholeFile& other) const;
  /// Whether `fd` is a regular file that this one, open, replaces: standard
  /// output redirected to it. What is written through as it is never is.
  bool is_descriptor_file(int fd) const;

 private:
  friend Outcome commit_together(const std::vector<WholeFile*>& files, std::size_t& failed);

  /// Creates the temporary file beside the target, once open() found it.
  [[nodiscard]] Outcome create_temporary();

  // The steps of a commit, each platform's own. The temporary is closed
  // (and given a name where it had none), then put in place so that undo()
  // can still bring back what was there, and settle() drops that.
  [[nodiscard]] Outcome close_file();
  [[nodiscard]] Outcome put_in_place();
  void undo();
  void settle();
  /// Closes and removes whatever is not in place.
  void discard();
  void forget();

  std::string path_;  // as given
  int fd_ = -1;
  bool as_is_ = false;    // written through as it is: nothing to put in place
  bool existed_ = false;  // a file stood where this one goes
  bool placed_ = false;   // put in place, and not yet settled
#ifdef _WIN32
  std::wstring target_;     // the full path of the file
  std::wstring temporary_;  // the temporary beside it, while it has one
  std::wstring backup_;     // what stood at target_, while undo() may need it
#else
  int folder_ = -1;          // the target's folder, held open
  std::string name_;         // the target's name in it
  std::string folder_path_;  // the target's folder, as a path
  std::string temporary_;    // the temporary's name in the folder, once it has one
  std::string backup_;       // the name that holds what stood at name_, while undo() may need it
  bool unnamed_ = false;     // written into an unnamed temporary
  std::uint64_t folder_device_ = 0, folder_inode_ = 0;
  std::uint64_t file_device_ = 0, file_inode_ = 0;  // of the file that stood there
  int old_fd_ = -1;  // the file that stood there, held while it has a second name
  int held_ = -1;    // the temporary, held once fd_ is closed, until it is in place
  /// Lets go of old_fd_ and held_.
  void release_old();
#endif
  RemovableFile removable_;
  int place_ = -1;  // where remove_on_stop() keeps the temporary
};

/// Puts `files` in place together: all of them, or none, with what stood
/// there before left as it was. The stop signals are held over it: one that
/// came before ends the run by it with nothing put in place (and does not
/// return); once the files are in place, a later one is ignored, so that the
/// exit status says what the files hold. On failure `failed` is the index
/// of the file whose step failed, and the message its reason.
[[nodiscard]] Outcome commit_together(const std::vector<WholeFile*>& files, std::size_t& failed);

}  // namespace graphgen

#endif  // GRAPHGEN_SYSTEM_OUTPUT_FILE_H_
