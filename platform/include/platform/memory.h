#pragma once
// Glibc's heap tuned for a game: large blocks (Mesa allocates one per draw)
// stay in the heap instead of going back to the kernel on every free, so a
// frame does not pay for page faults on memory it just gave away.

namespace Platform {

// Fixes glibc's mmap and trim thresholds; called once at start-up, and by
// the benchmarks so every peer runs under the same settings. Returns false
// when the C library refused a setting; true without touching anything
// under a sanitizer, whose own allocator has no such thresholds.
bool fixMallocThresholds();

}  // namespace Platform
