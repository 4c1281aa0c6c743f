// Compiled alone: the replaced operators must not meet the program's own
// new-expressions in one unit.
#include "failing_allocation.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Threshold in bytes; 0 means disarmed. It is atomic so that allocations on any thread read it
// without a data race. With 4096 stored, a 4096-byte request fails and a 4095-byte one succeeds.
std::atomic<std::size_t> g_fail_from{0};

}  // namespace

namespace GraphicsTest {

void failAllocationsFrom(std::size_t bytes) { g_fail_from.store(bytes); }

}  // namespace GraphicsTest

// Every form is replaced, all through malloc and free: a library that makes
// a block with one form and frees it with another still pairs them.
namespace {

// The threshold is checked before the zero-size bump, so a zero-size request never fails by
// threshold. Size 0 becomes 1 so that each new-expression gets its own non-null block. Alignment 0
// (the plain forms) and any alignment up to max_align_t go to malloc. Only larger alignments use
// posix_memalign, whose blocks can also be released with free.
void* allocate(std::size_t size, std::size_t alignment) {
  const std::size_t fail_from = g_fail_from.load();
  if (fail_from != 0 && size >= fail_from) return nullptr;
  if (size == 0) size = 1;
  if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
  void* block = nullptr;
  // posix_memalign returns nonzero on failure, which becomes nullptr here like a failed malloc.
  return posix_memalign(&block, alignment, size) == 0 ? block : nullptr;
}

// The throwing forms turn nullptr into std::bad_alloc; no new-handler is tried.
void* allocateOrThrow(std::size_t size, std::size_t alignment) {
  if (void* block = allocate(size, alignment)) return block;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return allocateOrThrow(size, 0); }
void* operator new[](std::size_t size) { return allocateOrThrow(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) { return allocateOrThrow(size, std::size_t(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return allocateOrThrow(size, std::size_t(a)); }
// The nothrow forms hand back nullptr as it is.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return allocate(size, std::size_t(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return allocate(size, std::size_t(a));
}

// Sizes and alignments passed to delete are ignored, since free releases blocks from both malloc
// and posix_memalign.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
