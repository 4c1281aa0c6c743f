#pragma once
// Memory that runs out on demand: the program's operator new fails every
// allocation of at least a given size while armed.
#include <cstddef>

namespace GraphicsTest {

// 0 disarms.
void failAllocationsFrom(std::size_t bytes);

// Armed for its own lifetime, so a test that fails midway leaves the
// program's memory as it was.
class FailingAllocations {
 public:
  explicit FailingAllocations(std::size_t bytes) { failAllocationsFrom(bytes); }
  ~FailingAllocations() { failAllocationsFrom(0); }
  FailingAllocations(const FailingAllocations&) = delete;
  FailingAllocations& operator=(const FailingAllocations&) = delete;
};

}  // namespace GraphicsTest
