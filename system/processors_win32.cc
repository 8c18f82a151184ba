/*
 * Counts the bits set in the process's affinity mask.
 */
#ifdef _WIN32

#include <windows.h>

#include "system/processors.h"

namespace graphgen {

unsigned usable_processors() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system) || process == 0) {
    return 1;
  }
  unsigned count = 0;
  // Each step clears the lowest set bit: 1011, 1010, 1000, 0 counts 3.
  for (; process != 0; process &= process - 1) {
    ++count;
  }
  return count;
}

}  // namespace graphgen

#endif  // _WIN32
