#pragma once
// Writes a world file: the world's sound and one `mission` per plan, with
// its money, lives and stars, the map picture and mask, the extra places,
// the paths' base points, the animated objects, the base (the Beacon, its
// ruins and hit flash) and the waves. Sprite names are resolved through the
// art tool's sprite list.
#include <string>
#include <vector>

#include "level_config.h"
#include "mission_plan.h"

namespace DataKit {
class cSpriteList;
}

namespace LevelGen {

// Throws std::runtime_error naming a sprite the list lacks.
std::string writeWorld(const LevelConfig& config, const WorldConfig& world, const std::vector<MissionPlan>& plans,
                       const DataKit::cSpriteList& sprites);

}  // namespace LevelGen
