#ifndef _WIN32

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "system/large_pages.h"

namespace graphgen {

#ifdef __linux__
namespace {

/// Gives `advice` for the whole pages of `page` bytes inside `data`..`data +
/// size`: the advice takes aligned addresses, and what lies around them is
/// not ours to advise on. Only a hint: a refusal is ignored.
void advise_whole_pages(void* data, std::size_t size, std::uintptr_t page, int advice) {
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (begin + page - 1) & ~(page - 1);
  const std::uintptr_t end = (begin + size) & ~(page - 1);
  if (end > first) {
    (void)madvise(reinterpret_cast<void*>(first), end - first, advice);
  }
}

}  // namespace
#endif

void prefer_large_pages(void* data, std::size_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  advise_whole_pages(data, size, std::uintptr_t{2} << 20, MADV_HUGEPAGE);
#else
  (void)data;
  (void)size;
#endif
}

void populate_for_writing(void* data, std::size_t size) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  // The pages at the edges are left to the first write.
  advise_whole_pages(data, size, static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE)),
                     MADV_POPULATE_WRITE);
#else
  (void)data;
  (void)size;
#endif
}

}  // namespace graphgen

#endif  // !_WIN32
