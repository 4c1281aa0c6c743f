#pragma once
// Consistency checks that stay active in release builds (NDEBUG does not
// remove them). A failed check prints the expression, file and line and
// aborts the program.

namespace Engine {
[[noreturn]] void assertionFailed(const char* expression, const char* file, int line);
}

#define ENGINE_ASSERT(expression) \
  ((expression) ? static_cast<void>(0) : ::Engine::assertionFailed(#expression, __FILE__, __LINE__))
