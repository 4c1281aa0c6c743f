// Compiled alone: the replaced operators must not meet the program's own
// new-expressions in one unit.
#include "failing_allocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> g_fail_from{0};

}  // namespace

namespace GraphicsTest {

void failAllocationsFrom(std::size_t bytes) { g_fail_from.store(bytes); }

}  // namespace GraphicsTest

void* operator new(std::size_t size) {
  const std::size_t fail_from = g_fail_from.load();
  if (fail_from != 0 && size >= fail_from) throw std::bad_alloc();
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
