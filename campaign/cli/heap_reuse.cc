#include "campaign/cli/heap_reuse.h"

#include <malloc.h>

namespace campaign {

namespace {

// The largest block taken from the heap rather than mapped apart: glibc's
// own bound on a 64-bit machine (a larger one is refused), past any one
// table of 100,000 timings (17 MB).
constexpr int LargestHeapBlock = 32 << 20;
// The free memory at the heap's top kept rather than given back.
constexpr int KeptHeapTop = 1 << 30;

}  // namespace

void KeepFreedMemory() {
  // A setting refused leaves the allocator as it was: slower, no less right.
  mallopt(M_MMAP_THRESHOLD, LargestHeapBlock);
  mallopt(M_TRIM_THRESHOLD, KeptHeapTop);
}

}  // namespace campaign
