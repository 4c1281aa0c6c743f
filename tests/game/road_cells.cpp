/*
 * Picks build spots for test players by scoring every grid cell by how many samples of road 0 lie
 * within kBoltRange of its centre. A cell's centre is the grid origin plus (column + 0.5, row +
 * 0.5) cells, and a cell is skipped unless both the grid and that point are buildable. Cells
 * within one cell of any avoided point are skipped too. A stable sort puts the highest counts
 * first, so ties keep row-major order, and at most count centres are returned.
 */
#include "road_cells.h"

#include <algorithm>
#include <utility>

#include "game/world/path.h"
#include "game/world/world.h"

namespace BattleTest {

namespace {
constexpr Float kBoltRange = 140.0f;
}  // namespace

std::vector<Vector2> bestCells(const cWorld& world, std::size_t count, const std::vector<Vector2>& avoid) {
  const cPath* road = world.findPath(0);
  std::vector<std::pair<Int, Vector2>> scored;
  const Float cell = static_cast<Float>(world.getCellSize());
  for (Int row = 0; row < world.getRows(); ++row) {
    for (Int column = 0; column < world.getColumns(); ++column) {
      const Vector2 centre = world.getGridOrigin() +
                             Vector2((static_cast<Float>(column) + 0.5f) * cell, (static_cast<Float>(row) + 0.5f) * cell);
      if (!world.isCellBuildable(column, row) || !world.isBuildable(centre)) continue;
      if (std::any_of(avoid.begin(), avoid.end(), [&](const Vector2& a) { return (centre - a).getLength() < cell; }))
        continue;
      Int seen = 0;
      for (const Vector2& sample : road->getSamples()) seen += (sample - centre).getLength() < kBoltRange;
      scored.emplace_back(seen, centre);
    }
  }
  std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<Vector2> cells;
  for (std::size_t i = 0; i < scored.size() && i < count; ++i) cells.push_back(scored[i].second);
  return cells;
}

}  // namespace BattleTest
