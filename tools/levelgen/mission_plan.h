#pragma once
// Everything the level tool decides for one mission: the map family and
// its mirroring, the paths as the game samples them, the base and extra
// places, the decorations drawn into the map and the animated objects
// placed on it, the mask of buildable cells, the waves, money, lives and
// stars.
//
// Family (mission + family offset) mod 6, mirrored (x to width - x) when
// (mission >= half the missions) differs from the world's mirrored flag.
// A cell that touches the base's picture or what the HUD covers is
// blocked, so nothing is built or placed there. A cell whose tower would
// stand near a screen's edge is blocked too, but takes the scenery:
// decorations and objects stand on such cells at least the decor clearance
// away from every ground road, in an order drawn from the mission's seed
// (g x seed_step + seed_add).
#include <cstdint>
#include <string>
#include <vector>

#include "level_config.h"
#include "math/vector2.h"
#include "waves.h"

namespace LevelGen {

struct PlannedPath {
  int id = 0;
  bool ground = true;
  std::vector<Vector2> points;   // as written into the mission
  std::vector<Vector2> samples;  // where the game's enemies walk
};

struct Decoration {
  std::string def;
  Vector2 at;
  double degrees = 0.0;
  double scale = 1.0;
};

struct PlacedObject {
  int proto = 0;
  Vector2 at;
};

struct MissionPlan {
  int world = 0;
  int mission = 0;
  int g = 0;
  const Family* family = nullptr;
  bool mirrored = false;
  unsigned seed = 0;
  std::vector<PlannedPath> paths;
  Vector2 base;
  std::vector<Vector2> places;
  // Map parts nothing may be built on or placed in: the base's picture and
  // what the HUD covers on each screen the game is laid out for.
  std::vector<Box> covered;
  std::vector<Decoration> decorations;
  std::vector<PlacedObject> objects;
  int columns = 0;
  int rows = 0;
  std::vector<std::uint8_t> mask;  // 1 buildable, 0 blocked; column + row x columns
  std::vector<Wave> waves;
  int money_start = 0;
  int lives = 0;
  int stars[3] = {0, 0, 0};  // grade 4, 3, 2

  Vector2 cellCentre(int column, int row, int cell_size) const;
  bool buildable(int column, int row) const { return mask[static_cast<std::size_t>(column + row * columns)] != 0; }
  std::string mapName(const WorldConfig& world) const;   // <maps>_mMM
};

MissionPlan planMission(const LevelConfig& config, const WorldConfig& world, int mission);

// The battlefield's camera on a screen of that width and the map's height:
// it fits the map to the width (up to the largest zoom) and centres it.
struct Camera {
  Camera(const LevelConfig& config, double screen_width);
  double toMapX(double screen_x) const { return screen_x / zoom + offset_x; }
  double toMapY(double screen_y) const { return screen_y / zoom + offset_y; }

  double width, height, zoom = 1.0, offset_x = 0.0, offset_y = 0.0;
};

// What the HUD covers of the map on a screen.
std::vector<Box> hudCover(const LevelConfig& config, double screen_width);

// Whether a tower at the point stands nearer an edge of one of the mask's
// screens than its edge allows.
bool nearScreenEdge(const LevelConfig& config, const Vector2& point);

// The shortest distance from a point to the samples of the ground paths.
double distanceToRoads(const MissionPlan& plan, const Vector2& point);

}  // namespace LevelGen
