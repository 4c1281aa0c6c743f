#include "platform/memory.h"

#include <malloc.h>

// A sanitizer brings its own allocator, which refuses mallopt: glibc's heap
// and its thresholds are not in use then.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ORV_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define ORV_OWN_ALLOCATOR 1
#endif
#endif

namespace Platform {

bool fixMallocThresholds() {
#ifdef ORV_OWN_ALLOCATOR
  return true;
#else
  // Blocks below 32 MiB (glibc's largest mmap threshold) come from the heap;
  // up to 128 MiB of free memory at its top stays mapped. Fixed values also
  // turn off glibc's own adjustment of both thresholds.
  constexpr int kMmapThreshold = 32 * 1024 * 1024;
  constexpr int kTrimThreshold = 128 * 1024 * 1024;
  const bool mmap = mallopt(M_MMAP_THRESHOLD, kMmapThreshold) == 1;
  const bool trim = mallopt(M_TRIM_THRESHOLD, kTrimThreshold) == 1;
  return mmap && trim;
#endif
}

}  // namespace Platform
