#include "platform/memory.h"

#include <malloc.h>

namespace Platform {

namespace {

// Blocks below 32 MiB (glibc's largest mmap threshold) come from the heap;
// up to 128 MiB of free memory at its top stays mapped.
constexpr int kMmapThreshold = 32 * 1024 * 1024;
constexpr int kTrimThreshold = 128 * 1024 * 1024;

}  // namespace

bool fixMallocThresholds() {
  // Fixed values also turn off glibc's own adjustment of both thresholds.
  const bool mmap = mallopt(M_MMAP_THRESHOLD, kMmapThreshold) == 1;
  const bool trim = mallopt(M_TRIM_THRESHOLD, kTrimThreshold) == 1;
  return mmap && trim;
}

}  // namespace Platform
