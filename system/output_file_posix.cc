#ifndef _WIN32

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "system/output_file.h"
#include "system/stop_signals.h"

namespace graphgen {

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

/// A name for the temporary that no other file has: hidden, after the name
/// where that fits a file name, else short.
std::string temporary_name(const std::string& name) {
  static unsigned counter = 0;  // a new name at every call
  const std::string suffix = std::to_string(getpid()) + "-" + std::to_string(++counter);
  std::string temporary = "." + name + ".graphgen-" + suffix;
  return temporary.size() <= NAME_MAX ? temporary : ".graphgen-" + suffix;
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

/// Removes what a run that was killed while it put `name` in place left
/// beside it: ".NAME.graphgen-PID-N" of a process that is gone. A SIGKILL
/// can land in the few calls that put the files in place, where the new
/// file and the old one each need a name.
void remove_left_behind(int folder, const std::string& name) {
  const std::string prefix = "." + name + ".graphgen-";
  const int listed = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* const entries = listed < 0 ? nullptr : fdopendir(listed);
  if (entries == nullptr) {
    if (listed >= 0) {
      ::close(listed);
    }
    return;
  }
  while (const dirent* entry = readdir(entries)) {
    const std::string found = entry->d_name;
    if (found.compare(0, prefix.size(), prefix) != 0) {
      continue;
    }
    char* after = nullptr;
    const long pid = std::strtol(found.c_str() + prefix.size(), &after, 10);
    if (pid > 0 && after != nullptr && *after == '-' && kill(static_cast<pid_t>(pid), 0) != 0 &&
        errno == ESRCH) {
      unlinkat(folder, found.c_str(), 0);
    }
  }
  closedir(entries);
}

}  // namespace

Outcome WholeFile::open() {
  struct stat status {};
  const bool leads_somewhere = stat(path_.c_str(), &status) == 0;
  if (leads_somewhere) {
    if (S_ISDIR(status.st_mode)) {
      return Outcome::io_error("it is a folder; -o and --groups take the name of a file");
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
    return Outcome::io_error("it is a folder; -o and --groups take the name of a file");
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
  if (existed_) {
    file_device_ = to.status.st_dev;
    file_inode_ = to.status.st_ino;
    // What would fail only at the rename, after the whole case was made.
    if (to.status.st_dev != folder_status.st_dev || is_mount_point(folder_, name_)) {
      return failure(EBUSY);
    }
    const uid_t user = geteuid();
    if ((folder_status.st_mode & S_ISVTX) != 0 && user != 0 && to.status.st_uid != user &&
        folder_status.st_uid != user) {
      return Outcome::io_error(
          "it belongs to another user in a sticky folder, where only they can replace it");
    }
  }
  return create_temporary();
}

Outcome WholeFile::create_temporary() {
  // The kernel applies the umask, or the folder's default ACL, as it does
  // for >; a file being replaced keeps its own mode.
  const mode_t mode = 0666;
#ifdef O_TMPFILE
  // Unnamed until it is put in place, so that nothing is left behind even
  // by a SIGKILL.
  fd_ = openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  if (fd_ >= 0 && !can_be_named(fd_)) {
    // Found out now, not once the case is made: the named temporary then.
    ::close(fd_);
    fd_ = -1;
  }
  unnamed_ = fd_ >= 0;
#endif
  if (fd_ < 0) {
    // Registered while the stop signals are held, so that no moment lets
    // the name exist unseen by the handler.
    hold_stop_signals();
    for (unsigned attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
      temporary_ = temporary_name(name_);
      fd_ = openat(folder_, temporary_.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
      if (fd_ < 0 && errno != EEXIST) {
        break;
      }
    }
    const int error = errno;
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
  if (as_is_) {
    struct stat own {};
    return fstat(fd_, &own) == 0 && own.st_dev == status.st_dev && own.st_ino == status.st_ino;
  }
  return existed_ && file_device_ == status.st_dev && file_inode_ == status.st_ino;
}

Outcome WholeFile::close_file() {
  if (fd_ < 0) {
    return Outcome::success();
  }
  if (unnamed_) {
    // The file gets its name: the target's own, where nothing stands there,
    // else a temporary one beside it.
    const std::string self = name_of_descriptor(fd_);
    const std::string name = existed_ ? temporary_name(name_) : name_;
    if (linkat(AT_FDCWD, self.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      return last_failure();
    }
    (existed_ ? temporary_ : name_) = name;
    placed_ = !existed_;
  }
  const int fd = fd_;
  fd_ = -1;
  return ::close(fd) == 0 ? Outcome::success() : last_failure();
}

Outcome WholeFile::put_in_place() {
  if (as_is_ || temporary_.empty()) {
    return Outcome::success();
  }
  if (existed_) {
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
    const std::string backup = temporary_name(name_);
    if (linkat(folder_, name_.c_str(), folder_, backup.c_str(), 0) == 0) {
      backup_ = backup;
    }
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
  if (!backup_.empty()) {
    unlinkat(folder_, backup_.c_str(), 0);
    backup_.clear();
  }
}

void WholeFile::discard() {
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

Outcome InputFile::open(const std::string& path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  return fd_ >= 0 ? Outcome::success() : Outcome::io_error(std::strerror(errno));
}

InputFile::~InputFile() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

}  // namespace graphgen

#endif  // !_WIN32
