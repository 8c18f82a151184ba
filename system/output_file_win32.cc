/*
 * Writes new content into a hidden temporary and renames it to the target only when asked; devices
 * are written to directly. open() resolves the target and makes the temporary, content goes
 * through fd_, and close_file() and put_in_place() finish the file. From there undo() restores the
 * former state or settle() gives up the backup, while discard() removes a temporary that was not
 * placed. The steps share temporary_, backup_, existed_ and placed_, which record how far the file
 * has got.
 */
#ifdef _WIN32

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "generator/outcome.h"
#include "system/fd_stream_platform.h"
#include "system/output_file.h"
#include "system/stop_signals.h"

namespace graphgen {

namespace {

using platform::wide;

/// The system's words for the last failed call, in UTF-8 and one line.
Outcome last_failure() {
  // Read first, because the calls below may set the last error themselves.
  const DWORD error = GetLastError();
  wchar_t* words = nullptr;
  const DWORD size = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&words), 0, nullptr);
  std::string text;
  if (size > 0 && words != nullptr) {
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, words, static_cast<int>(size), nullptr, 0,
                                          nullptr, nullptr);
    text.assign(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, words, static_cast<int>(size), text.data(), bytes, nullptr,
                        nullptr);
    LocalFree(words);
  }
  // System messages end in a full stop and a line break: "Access is denied.\r\n" becomes "Access
  // is denied".
  while (!text.empty() &&
         (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.')) {
    text.pop_back();
  }
  for (char& ch : text) {
    ch = ch == '\r' || ch == '\n' ? ' ' : ch;
  }
  return Outcome::io_error(text.empty() ? "Windows error " + std::to_string(error) : text);
}

}  // namespace

Outcome WholeFile::open() {
  const std::wstring path = wide(path_);
  // A device, such as NUL or a console, is written to as it is.
  const HANDLE existing =
      CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (existing != INVALID_HANDLE_VALUE) {
    if (GetFileType(existing) != FILE_TYPE_DISK) {
      as_is_ = true;
      // On success the descriptor owns the handle and _close() closes both; on failure the handle
      // is still this function's to close.
      fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(existing), _O_BINARY);
      if (fd_ < 0) {
        CloseHandle(existing);
        return Outcome::io_error("no descriptor for the file");
      }
      return Outcome::success();
    }
    CloseHandle(existing);
    existed_ = true;
  }
  // CreateFileW opens no folder without FILE_FLAG_BACKUP_SEMANTICS, so a folder has to be
  // recognised by its attributes.
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return Outcome::rejected("it is a folder; -o and --groups take the name of a file");
  }
  const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  target_.assign(size, L'\0');
  if (size == 0 || GetFullPathNameW(path.c_str(), size, target_.data(), nullptr) == 0) {
    return last_failure();
  }
  // The size counts the closing null, which the string must not hold: for C:\out\g it is 9, for 8
  // characters.
  target_.resize(size - 1);
  return create_temporary();
}

// Makes the temporary in the target's own folder, so that placing it is a plain rename. For
// C:\out\g, process 42 and tick count 1000, the first name tried is C:\out\.g.graphgen-42-1000; a
// taken name leads to another attempt, up to 100.
Outcome WholeFile::create_temporary() {
  const std::size_t slash = target_.find_last_of(L"\\/");
  const std::wstring prefix = target_.substr(0, slash + 1) + L"." + target_.substr(slash + 1) +
                              L".graphgen-" + std::to_wstring(GetCurrentProcessId()) + L"-";
  // Shared for deletion, so that a stop signal can remove it while open.
  for (unsigned attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    const std::wstring name = prefix + std::to_wstring(GetTickCount64() + attempt);
    // Stop signals are held until the new file is registered for removal; a stop between the two
    // would leave it behind.
    hold_stop_signals();
    const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      // Checked before last_failure() and the release, whose own calls could change the last
      // error.
      const bool taken = GetLastError() == ERROR_FILE_EXISTS;
      const Outcome failed = last_failure();
      release_stop_signals(false);
      if (taken) {
        continue;
      }
      return failed;
    }
    temporary_ = name;
    removable_.path = temporary_.c_str();
    place_ = remove_on_stop(&removable_);
    release_stop_signals(false);
    fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY);
    if (fd_ < 0) {
      CloseHandle(file);
      return Outcome::io_error("no descriptor for the file");
    }
  }
  return fd_ < 0 ? Outcome::io_error("no free temporary name") : Outcome::success();
}

bool WholeFile::same_file(const WholeFile& other) const {
  // Windows file names ignore case.
  return !as_is_ && !other.as_is_ &&
         CompareStringOrdinal(target_.c_str(), static_cast<int>(target_.size()),
                              other.target_.c_str(), static_cast<int>(other.target_.size()),
                              TRUE) == CSTR_EQUAL;
}

// Volume serial number and file index together identify a file under whatever name it was opened.
// A target that does not exist yet gives false.
bool WholeFile::is_descriptor_file(int fd) const {
  if (as_is_) {
    return false;
  }
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  BY_HANDLE_FILE_INFORMATION out{};
  if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK ||
      !GetFileInformationByHandle(handle, &out)) {
    return false;
  }
  const HANDLE target =
      CreateFileW(target_.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (target == INVALID_HANDLE_VALUE) {
    return false;
  }
  BY_HANDLE_FILE_INFORMATION file{};
  const bool known = GetFileInformationByHandle(target, &file) != 0;
  CloseHandle(target);
  return known && out.dwVolumeSerialNumber == file.dwVolumeSerialNumber &&
         out.nFileIndexHigh == file.nFileIndexHigh && out.nFileIndexLow == file.nFileIndexLow;
}

Outcome WholeFile::close_file() {
  if (fd_ < 0) {
    return Outcome::success();
  }
  const int fd = fd_;
  // Cleared before _close(), so that discard() does not close the same number again after a
  // failure.
  fd_ = -1;
  if (_close(fd) != 0) {
    return Outcome::io_error("the file could not be closed");
  }
  return Outcome::success();
}

Outcome WholeFile::put_in_place() {
  if (as_is_ || temporary_.empty()) {
    return Outcome::success();
  }
  // ReplaceFileW needs an existing target, while MoveFileExW without flags fails if one has
  // appeared since open().
  if (existed_) {
    // The old file is kept under a name of its own, from where undo() can
    // bring it back.
    const std::wstring backup = temporary_ + L".old";
    if (ReplaceFileW(target_.c_str(), temporary_.c_str(), backup.c_str(),
                     REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) == 0) {
      return last_failure();
    }
    // Set only after success, since undo() and settle() take a non-empty backup_ to mean that the
    // old file is there.
    backup_ = backup;
  } else if (MoveFileExW(temporary_.c_str(), target_.c_str(), 0) == 0) {
    return last_failure();
  }
  // The temporary name no longer exists; clearing it makes discard() skip the deletion and a
  // second call do nothing.
  temporary_.clear();
  placed_ = true;
  return Outcome::success();
}

// Takes back a completed put_in_place(): a replaced file returns from its backup, a newly made one
// is deleted. Without a placed file it does nothing.
void WholeFile::undo() {
  if (!placed_) {
    return;
  }
  placed_ = false;
  if (!backup_.empty()) {
    MoveFileExW(backup_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING);
    backup_.clear();
  } else if (!existed_) {
    DeleteFileW(target_.c_str());
  }
}

// Makes the placement final: once placed_ is false, a later undo() has no effect.
void WholeFile::settle() {
  placed_ = false;
  if (!backup_.empty()) {
    DeleteFileW(backup_.c_str());
    backup_.clear();
  }
}

void WholeFile::discard() {
  // Closed before the deletion, because Windows keeps a deleted file's name until its last handle
  // is closed.
  if (fd_ >= 0) {
    _close(fd_);
    fd_ = -1;
  }
  if (!temporary_.empty()) {
    DeleteFileW(temporary_.c_str());
    temporary_.clear();
  }
  forget();
}

}  // namespace graphgen

#endif  // _WIN32
