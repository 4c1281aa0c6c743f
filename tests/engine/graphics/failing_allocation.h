#pragma once
// Memory that runs out on demand: the program's operator new fails every
// allocation of at least a given size while armed.
#include <cstddef>

namespace GraphicsTest {

// 0 disarms.
void failAllocationsFrom(std::size_t bytes);

}  // namespace GraphicsTest
