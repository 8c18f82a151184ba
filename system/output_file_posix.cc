#ifndef _WIN32

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "generator/outcome.h"
#include "system/output_file.h"
#include "system/stop_signals.h"

namespace graphgen {

namespace {

int system_open_at(int folder, const char* name, int flags, unsigned mode) {
  return openat(folder, name, flags, mode);  // a variadic argument: any mode_t is promoted
}

}  // namespace

TemporaryCalls& temporary_calls() {
  static TemporaryCalls calls{system_open_at};
  return calls;
}

namespace {

Outcome failure(int error) {
  if (error == EBUSY) {
    // What a rename over a mount point says; it is found beforehand where
    // the system tells mount points apart.
    return Outcome::io_error("it is a mount point, which -o cannot replace; write with > instead");
  }
  return Outcome::io_error(std::strerror(error));
}

Outcome last_failure() {
  return failure(errno);
}

/// Where a path leads when a file is opened there: its links followed by
/// name, to the file they end on or to the name they end at.
struct LinkEnd {
  std::string path;  // with every link followed
  bool exists = false;
  struct stat status {};  // what lstat() says of it, when it exists
};

/// Follows the links of `path` by name, as open() would, up to the limit of
/// links it takes.
Outcome follow_links(const std::string& path, LinkEnd& to) {
  std::string at = path;
  for (int links = 0; links <= 40; ++links) {
    if (lstat(at.c_str(), &to.status) != 0) {
      if (errno != ENOENT) {
        return last_failure();
      }
      to.path = at;
      to.exists = false;
      return Outcome::success();
    }
    if (!S_ISLNK(to.status.st_mode)) {
      to.path = at;
      to.exists = true;
      return Outcome::success();
    }
    std::string target(PATH_MAX, '\0');
    const ssize_t size = readlink(at.c_str(), target.data(), target.size());
    if (size < 0) {
      return last_failure();
    }
    target.resize(static_cast<std::size_t>(size));
    const std::size_t slash = at.rfind('/');
    at = target.front() == '/' || slash == std::string::npos ? target
                                                             : at.substr(0, slash + 1) + target;
  }
  return failure(ELOOP);
}

/// The name through which an unnamed temporary gets a name of its own.
std::string name_of_descriptor(int fd) {
  return "/proc/self/fd/" + std::to_string(fd);
}

/// Whether the unnamed file `fd` can be given a name: only through /proc,
/// which a chroot or a container may lack, or hold something else.
bool can_be_named(int fd) {
  struct stat by_name {};
  struct stat own {};
  return stat(name_of_descriptor(fd).c_str(), &by_name) == 0 && fstat(fd, &own) == 0 &&
         by_name.st_dev == own.st_dev && by_name.st_ino == own.st_ino;
}

/// The name of slot `slot` of the hidden names beside `name`, which its
/// temporaries and the old file's second name take: ".NAME.graphgen-SLOT",
/// or for a name too long for that ".graphgen-HASH-SLOT", HASH the FNV-1a
/// hash of the name, so that a leftover is known as this file's whatever
/// its length. Each is looked up by name, never by reading the folder.
std::string slot_name(const std::string& name, unsigned slot) {
  std::string named = "." + name + ".graphgen-" + std::to_string(slot);
  if (named.size() <= NAME_MAX) {
    return named;
  }
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (const char byte : name) {
    hash = (hash ^ static_cast<unsigned char>(byte)) * 0x100000001b3u;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return ".graphgen-" + std::string(hex) + "-" + std::to_string(slot);
}

/// How many slots are tried before giving up, and how many empty ones in a
/// row end the search for leftovers.
constexpr unsigned kSlots = 100;
constexpr unsigned kEmptySlotsSeen = 4;

/// Whether `name` in `folder` still names the file open as `fd`.
bool still_named(int folder, const std::string& name, int fd) {
  struct stat by_name {};
  struct stat own {};
  return fstatat(folder, name.c_str(), &by_name, AT_SYMLINK_NOFOLLOW) == 0 &&
         fstat(fd, &own) == 0 && by_name.st_dev == own.st_dev && by_name.st_ino == own.st_ino;
}

/// Marks the file `fd` as a live run's for as long as it is open: the lock
/// holds across PID namespaces and, on NFS, across machines, where a process
/// ID proves nothing. A file system without locks leaves it unmarked, and
/// then no run removes it either.
void hold(int fd) {
  while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
}

/// What a slot holds.
enum class Slot {
  kEmpty,    // nothing by that name
  kLive,     // a live run's file, or one that is not ours to remove
  kRemoved,  // a dead run's leftover, removed now
};

/// Looks at slot `name` in `folder`, and removes what a dead run left
/// there: a regular file that no process holds (see hold()).
Slot clear_if_dead(int folder, const std::string& name) {
  const int fd = openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return errno == ENOENT ? Slot::kEmpty : Slot::kLive;
  }
  struct stat status {};
  Slot slot = Slot::kLive;
  // A shared lock is had only where no run holds its exclusive one; the
  // name is checked again under it, as another run may have replaced it.
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && flock(fd, LOCK_SH | LOCK_NB) == 0 &&
      still_named(folder, name, fd) && unlinkat(folder, name.c_str(), 0) == 0) {
    slot = Slot::kRemoved;
  }
  ::close(fd);
  return slot;
}

/// Gives the file `fd` (unnamed, or held under `from` in `folder`) the
/// first free slot's name beside `name`, clearing dead runs' leftovers on
/// the way: the name it got, or empty with errno set.
std::string take_slot(int folder, const std::string& name, int fd, const char* from) {
  for (unsigned slot = 0, tries = 0; slot < kSlots && tries < 2 * kSlots; ++tries) {
    const std::string candidate = slot_name(name, slot);
    const int linked = from == nullptr ? linkat(AT_FDCWD, name_of_descriptor(fd).c_str(), folder,
                                                candidate.c_str(), AT_SYMLINK_FOLLOW)
                                       : linkat(folder, from, folder, candidate.c_str(), 0);
    if (linked == 0) {
      return candidate;
    }
    if (errno != EEXIST) {
      return {};
    }
    if (clear_if_dead(folder, candidate) != Slot::kRemoved) {
      ++slot;
    }
  }
  errno = EEXIST;
  return {};
}

/// Whether `name` in `folder` has a file system mounted on it, as a single
/// file bind-mounted into a container is.
bool is_mount_point(int folder, const std::string& name) {
#ifdef STATX_MNT_ID
  struct statx file {};
  struct statx parent {};
  return statx(folder, name.c_str(), AT_SYMLINK_NOFOLLOW, STATX_MNT_ID, &file) == 0 &&
         statx(folder, "", AT_EMPTY_PATH, STATX_MNT_ID, &parent) == 0 &&
         (file.stx_mask & parent.stx_mask & STATX_MNT_ID) != 0 &&
         file.stx_mnt_id != parent.stx_mnt_id;
#else
  (void)folder;
  (void)name;
  return false;
#endif
}

/// Whether `folder` is append-only (chattr +a), where a name can be added but
/// none removed or replaced: a temporary could never go.
bool is_append_only(const std::string& folder) {
#ifdef FS_IOC_GETFLAGS
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
  int flags = 0;
  const bool append_only =
      fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_APPEND_FL) != 0;
  if (fd >= 0) {
    ::close(fd);
  }
  return append_only;
#else
  (void)folder;
  return false;
#endif
}

Outcome append_only_refusal() {
  return Outcome::rejected(
      "its folder is append-only (chattr +a), where no file can be replaced and no temporary "
      "removed; write with > instead");
}

/// Removes what a run that was killed while it put `name` in place left
/// beside it, in the slots of its hidden names: a SIGKILL can land in the
/// few calls that put the files in place, where the new file and the old
/// one each need a name, and a named temporary has one all along. A live
/// run's file is held (see hold()) and stays.
void remove_left_behind(int folder, const std::string& name) {
  for (unsigned slot = 0, empty = 0; slot < kSlots && empty < kEmptySlotsSeen; ++slot) {
    empty = clear_if_dead(folder, slot_name(name, slot)) == Slot::kEmpty ? empty + 1 : 0;
  }
}

}  // namespace

Outcome WholeFile::open() {
  struct stat status {};
  const bool leads_somewhere = stat(path_.c_str(), &status) == 0;
  if (leads_somewhere) {
    if (S_ISDIR(status.st_mode)) {
      return Outcome::rejected("it is a folder; -o and --groups take the name of a file");
    }
    if (!S_ISREG(status.st_mode)) {
      // A device, a FIFO or a socket is written to as it is: it cannot
      // appear whole, and it must never be replaced by a file.
      as_is_ = true;
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
      return fd_ < 0 ? last_failure() : Outcome::success();
    }
  } else if (errno != ENOENT) {
    return last_failure();
  }
  LinkEnd to;
  if (Outcome followed = follow_links(path_, to); !followed.ok()) {
    return followed;
  }
  existed_ = to.exists;
  if (leads_somewhere != existed_ ||
      (existed_ && (!S_ISREG(to.status.st_mode) || to.status.st_dev != status.st_dev ||
                    to.status.st_ino != status.st_ino))) {
    // No name leads to the file, as with /dev/stdout for a file that was
    // deleted: it is written through the link, as > would.
    as_is_ = true;
    fd_ = ::open(path_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    return fd_ < 0 ? last_failure() : Outcome::success();
  }
  const std::size_t slash = to.path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : to.path.substr(0, slash + 1);
  name_ = slash == std::string::npos ? to.path : to.path.substr(slash + 1);
  if (name_.empty() || name_ == "." || name_ == "..") {
    return Outcome::rejected("it is a folder; -o and --groups take the name of a file");
  }
#ifdef O_PATH
  folder_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
#else
  folder_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#endif
  struct stat folder_status {};
  if (folder_ < 0 || fstat(folder_, &folder_status) != 0) {
    return last_failure();
  }
  folder_device_ = folder_status.st_dev;
  folder_inode_ = folder_status.st_ino;
  remove_left_behind(folder_, name_);
  folder_path_ = folder;
  if (existed_) {
    if (is_append_only(folder)) {
      return append_only_refusal();
    }
    file_device_ = to.status.st_dev;
    file_inode_ = to.status.st_ino;
    // What would fail only at the rename, after the whole case was made.
    if (to.status.st_dev != folder_status.st_dev || is_mount_point(folder_, name_)) {
      return Outcome::rejected(failure(EBUSY).message);
    }
    const uid_t user = geteuid();
    if ((folder_status.st_mode & S_ISVTX) != 0 && user != 0 && to.status.st_uid != user &&
        folder_status.st_uid != user) {
      return Outcome::rejected(
          "it belongs to another user in a sticky folder, where only they can replace it");
    }
  }
  return create_temporary();
}

Outcome WholeFile::create_temporary() {
  // The kernel applies the umask, or the folder's default ACL, as it does
  // for >; a file being replaced keeps its own mode.
  const unsigned mode = 0666;
#ifdef O_TMPFILE
  // Unnamed until it is put in place, so that nothing is left behind even
  // by a SIGKILL.
  fd_ = temporary_calls().open_at(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  if (fd_ >= 0 && !can_be_named(fd_)) {
    // Found out now, not once the case is made: the named temporary then.
    ::close(fd_);
    fd_ = -1;
  }
  unnamed_ = fd_ >= 0;
  if (unnamed_) {
    hold(fd_);  // before it has a name, so that no run takes it for a leftover
  }
#endif
  if (fd_ < 0 && !existed_ && is_append_only(folder_path_)) {
    return append_only_refusal();  // the temporary's name could not go
  }
  if (fd_ < 0) {
    // Registered while the stop signals are held, so that no moment lets
    // the name exist unseen by the handler.
    hold_stop_signals();
    for (unsigned slot = 0, tries = 0; slot < kSlots && tries < 2 * kSlots && fd_ < 0; ++tries) {
      temporary_ = slot_name(name_, slot);
      fd_ = temporary_calls().open_at(folder_, temporary_.c_str(),
                                      O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
      if (fd_ >= 0) {
        // Between the create and the lock a run that clears leftovers may
        // have taken it for one: the name is checked once it is held.
        hold(fd_);
        if (!still_named(folder_, temporary_, fd_)) {
          ::close(fd_);
          fd_ = -1;
        }
      } else if (errno != EEXIST) {
        break;
      } else if (clear_if_dead(folder_, temporary_) != Slot::kRemoved) {
        ++slot;
      }
    }
    const int error = fd_ >= 0 ? 0 : (errno == 0 ? EEXIST : errno);
    if (fd_ >= 0) {
      removable_.folder = folder_;
      removable_.name = temporary_.c_str();
      place_ = remove_on_stop(&removable_);
    } else {
      temporary_.clear();
    }
    release_stop_signals(false);
    if (fd_ < 0) {
      if (error == EACCES || error == EROFS) {
        return Outcome::io_error(std::string(std::strerror(error)) +
                                 ": -o and --groups write a temporary file beside the file");
      }
      return failure(error);
    }
  }
  if (existed_) {
    struct stat status {};
    if (fstatat(folder_, name_.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
      fchmod(fd_, status.st_mode & 07777);
    }
  }
  return Outcome::success();
}

bool WholeFile::same_file(const WholeFile& other) const {
  if (as_is_ || other.as_is_) {
    return false;
  }
  if (existed_ && other.existed_) {
    return file_device_ == other.file_device_ && file_inode_ == other.file_inode_;
  }
  return folder_device_ == other.folder_device_ && folder_inode_ == other.folder_inode_ &&
         name_ == other.name_;
}

bool WholeFile::is_descriptor_file(int fd) const {
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    return false;
  }
  return !as_is_ && existed_ && file_device_ == status.st_dev && file_inode_ == status.st_ino;
}

Outcome WholeFile::close_file() {
  if (fd_ < 0) {
    return Outcome::success();
  }
  if (unnamed_) {
    // The file gets its name: the target's own, where nothing stands there,
    // else a temporary one beside it.
    // A run that made the same new file meanwhile is replaced by
    // put_in_place(), as an older file is: the last to finish wins.
    if (existed_ || linkat(AT_FDCWD, name_of_descriptor(fd_).c_str(), folder_, name_.c_str(),
                           AT_SYMLINK_FOLLOW) != 0) {
      if (!existed_ && errno != EEXIST) {
        return last_failure();
      }
      temporary_ = take_slot(folder_, name_, fd_, nullptr);
      if (temporary_.empty()) {
        return last_failure();
      }
    } else {
      placed_ = true;
    }
  }
  // The lock goes with the last descriptor of the file: a second one keeps
  // it until the file is in place, while the close reports what a file
  // system says only then (NFS).
  held_ = dup(fd_);
  const int fd = fd_;
  fd_ = -1;
  return ::close(fd) == 0 ? Outcome::success() : last_failure();
}

Outcome WholeFile::put_in_place() {
  if (as_is_ || temporary_.empty()) {
    return Outcome::success();
  }
  if (existed_) {
    // The old file is held while it has a second name, so that no other run
    // takes that name for a leftover; where it cannot be opened, it is not.
    old_fd_ = openat(folder_, name_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (old_fd_ >= 0) {
      (void)flock(old_fd_, LOCK_EX | LOCK_NB);
    }
#ifdef RENAME_EXCHANGE
    // The old file takes the temporary's name, from where undo() can bring
    // it back.
    if (renameat2(folder_, temporary_.c_str(), folder_, name_.c_str(), RENAME_EXCHANGE) == 0) {
      backup_ = temporary_;
      temporary_.clear();
      placed_ = true;
      return Outcome::success();
    }
#endif
    // Elsewhere a second name for the old file keeps it.
    backup_ = take_slot(folder_, name_, -1, name_.c_str());
  }
  if (renameat(folder_, temporary_.c_str(), folder_, name_.c_str()) != 0) {
    const Outcome failed = last_failure();
    settle();
    return failed;
  }
  temporary_.clear();
  placed_ = true;
  return Outcome::success();
}

void WholeFile::undo() {
  if (!placed_) {
    return;
  }
  placed_ = false;
  if (!backup_.empty()) {
    renameat(folder_, backup_.c_str(), folder_, name_.c_str());
    backup_.clear();
  } else if (!existed_) {
    unlinkat(folder_, name_.c_str(), 0);
  }
}

void WholeFile::settle() {
  placed_ = false;
  release_old();
  if (!backup_.empty()) {
    unlinkat(folder_, backup_.c_str(), 0);
    backup_.clear();
  }
}

void WholeFile::release_old() {
  for (int* fd : {&old_fd_, &held_}) {
    if (*fd >= 0) {
      ::close(*fd);
      *fd = -1;
    }
  }
}

void WholeFile::discard() {
  release_old();
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temporary_.empty()) {
    unlinkat(folder_, temporary_.c_str(), 0);
    temporary_.clear();
  }
  forget();
  if (folder_ >= 0) {
    ::close(folder_);
    folder_ = -1;
  }
}

}  // namespace graphgen

#endif  // !_WIN32
