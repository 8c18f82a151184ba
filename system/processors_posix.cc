/*
 * Counts usable processors from the affinity mask on Linux, or else from the standard library.
 */
#ifndef _WIN32

#include <unistd.h>

#include <thread>

#include "system/processors.h"

#ifdef __linux__
#include <sched.h>
#endif

namespace graphgen {

unsigned usable_processors() {
#ifdef __linux__
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    return count > 0 ? static_cast<unsigned>(count) : 1u;
  }
#endif
  // Linux gets here when the mask cannot be read; 0 means unknown.
  const unsigned count = std::thread::hardware_concurrency();
  return count > 0 ? count : 1u;
}

}  // namespace graphgen

#endif  // _WIN32
