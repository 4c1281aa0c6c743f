#include <gtest/gtest.h>

#include "platform/memory.h"

namespace {

// The heap thresholds hold wherever the game runs: on glibc's heap they are
// set, under a sanitizer's allocator there are none to set. Either way the
// start-up has nothing to warn about.
TEST(Memory, TheHeapThresholdsAreAcceptedByTheAllocatorInUse) { EXPECT_TRUE(Platform::fixMallocThresholds()); }

}  // namespace
