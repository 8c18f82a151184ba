#ifdef _WIN32

#include "system/large_pages.h"

namespace graphgen {

// Windows gives large pages only to memory allocated for them, with a
// privilege few accounts hold: nothing to hint.
void prefer_large_pages(void* data, std::size_t size) {
  (void)data;
  (void)size;
}

void populate_for_writing(void* data, std::size_t size) {
  (void)data;
  (void)size;
}

}  // namespace graphgen

#endif  // _WIN32
