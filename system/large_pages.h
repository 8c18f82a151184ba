#ifndef GRAPHGEN_SYSTEM_LARGE_PAGES_H_
#define GRAPHGEN_SYSTEM_LARGE_PAGES_H_

#include <cstddef>

namespace graphgen {

/// Asks the system to back the memory `data`..`data + size`, not yet
/// touched, with large pages where it can, so that filling it costs one
/// page fault per large page instead of one per 4 KiB: for the edges that
/// --shuffle holds, and a case made whole in memory. Only a hint, which
/// does nothing where the system has no such pages or refuses.
void prefer_large_pages(void* data, std::size_t size);

/// Has the system back `data`..`data + size` with memory now, as a first
/// write would, without changing a byte: fresh memory is zeroed then, by
/// the thread that calls this, instead of by the first write to each page.
/// Where the system cannot, does nothing.
void populate_for_writing(void* data, std::size_t size);

}  // namespace graphgen

#endif  // GRAPHGEN_SYSTEM_LARGE_PAGES_H_
