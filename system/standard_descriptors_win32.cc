#ifdef _WIN32

#include <fcntl.h>
#include <io.h>

#include "system/standard_descriptors.h"

namespace graphgen {

void hold_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    // -1: the C runtime has no handle for it, and the next _open or
    // _open_osfhandle could take the number.
    if (_get_osfhandle(fd) != -1) {
      continue;
    }
    const int null = _open("NUL", (fd == 0 ? _O_WRONLY : _O_RDONLY) | _O_BINARY);
    if (null >= 0 && null != fd) {
      _dup2(null, fd);
      _close(null);
    }
  }
}

}  // namespace graphgen

#endif  // _WIN32
