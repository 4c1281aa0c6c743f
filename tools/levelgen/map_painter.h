#pragma once
// Draws a mission's map, 1024 x 768: the world's ground as value noise with
// small details scattered away from roads, buildable cells and the HUD, the
// ground roads as bands along the samples the enemies walk (darker edges),
// the base's plinth, a paving ring at every extra place and the
// decorations. Returns the PNG's bytes.
#include <string>

#include "level_config.h"
#include "mission_plan.h"

namespace ArtGen {
class cPainter;
}

namespace LevelGen {

// The drawing of data/art laid at every extra place.
extern const char* const kPlaceRing;

struct RoadLook {
  double width = 52.0;
  double edge_width = 60.0;
};

// Throws ArtGen's errors when a drawing the plan names is not defined.
std::string paintMap(const LevelConfig& config, const WorldConfig& world, const MissionPlan& plan,
                     ArtGen::cPainter& painter, const RoadLook& road = RoadLook());

}  // namespace LevelGen
