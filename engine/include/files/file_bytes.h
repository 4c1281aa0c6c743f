#pragma once
// Whole files through the file manager, for the loaders of binary resources.
#include <cstdint>
#include <vector>

#include "core/types.h"

namespace Engine {

// The bytes of the named file as far as its read goes (fewer than its size
// when the read stops short); false when there is no file manager or the
// file cannot be opened.
Bool readFileBytes(const String& name, std::vector<std::uint8_t>& bytes);

}  // namespace Engine
