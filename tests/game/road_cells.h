#pragma once
// Where a test player builds: the buildable cell centres that see most of
// road 0 within a Bolt Tower's range, best first.
#include <cstddef>
#include <vector>

#include "math/vector2.h"

class cWorld;

namespace BattleTest {

// Leaves out cells closer than one cell to any point of `avoid`.
std::vector<Vector2> bestCells(const cWorld& world, std::size_t count, const std::vector<Vector2>& avoid = {});

}  // namespace BattleTest
