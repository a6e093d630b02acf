#include "platform/large_buffers.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace vlrs {

void ReturnLargeBuffersToTheSystem() {
#if defined(M_MMAP_THRESHOLD)
  // Setting the bound also stops the library moving it.
  mallopt(M_MMAP_THRESHOLD, 512 * 1024);
#endif
}

}  // namespace vlrs
