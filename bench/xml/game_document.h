#pragma once
// A game-shaped XML document of a few megabytes, the same on every run:
// worlds with missions, paths and waves; towers with levels; screen layouts
// with nested widgets; a string table. Indented like hand-written data.
#include <string>

namespace Bench {

std::string makeGameDocument(std::size_t target_bytes);

}  // namespace Bench
