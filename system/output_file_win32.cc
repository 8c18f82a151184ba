#ifdef _WIN32

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "system/output_file.h"
#include "system/output_file_platform.h"
#include "system/stop_signals.h"

namespace graphgen {

namespace platform {

int close_file(int fd) {
  return _close(fd);
}

bool rename_over(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

void remove_file(const std::string& path) {
  DeleteFileA(path.c_str());
}

std::string file_error() {
  return "Windows error " + std::to_string(GetLastError());
}

}  // namespace platform

Outcome WholeFile::open() {
  // A device, such as NUL or a console, is written to as it is.
  const HANDLE existing =
      CreateFileA(path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (existing != INVALID_HANDLE_VALUE) {
    if (GetFileType(existing) != FILE_TYPE_DISK) {
      fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(existing), _O_BINARY);
      if (fd_ < 0) {
        CloseHandle(existing);
        return Outcome::io_error("no descriptor for the file");
      }
      return Outcome::success();
    }
    CloseHandle(existing);
  }
  // Shared for deletion, so that a stop signal can remove it while open.
  for (unsigned attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    const std::string name = platform::temporary_prefix(path_) +
                             std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(GetTickCount64() + attempt);
    const HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_FILE_EXISTS) {
        continue;
      }
      return Outcome::io_error(platform::file_error());
    }
    fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY);
    if (fd_ < 0) {
      CloseHandle(file);
      DeleteFileA(name.c_str());
      return Outcome::io_error("no descriptor for the file");
    }
    temporary_ = name;
  }
  if (fd_ < 0) {
    return Outcome::io_error("no free temporary name");
  }
  place_ = remove_on_stop(temporary_.c_str());
  return Outcome::success();
}

}  // namespace graphgen

#endif  // _WIN32
