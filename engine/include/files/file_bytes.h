#pragma once
// Whole files through the file manager, for the loaders of binary resources.
#include <cstdint>
#include <vector>

#include "core/types.h"

namespace Engine {

// The whole named file; false (no bytes) when there is no file manager, the
// file cannot be opened, or its read stops short of its size (a damaged pack
// entry: the pack reader has logged it).
Bool readFileBytes(const String& name, std::vector<std::uint8_t>& bytes);

}  // namespace Engine
