/*
 * Builds the plan of one mission in a fixed order. planMission picks and mirrors the family,
 * samples each path through the game's cPath, and collects the covered boxes (the base's box, then
 * the HUD on every listed screen). Only then can blockedByRules build the mask, since it reads
 * paths, places and covered boxes. placeScenery next spends the still-buildable cells near a
 * screen edge on objects and decorations. A last pass blocks every edge cell. Waves, money, lives
 * and stars come last and read only the config, the world and g.
 */
#include "mission_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "game/world/gamerandom.h"
#include "game/world/path.h"

namespace LevelGen {

namespace {

// The family index is taken mod 6 and then mod the family count, so with 4 families, mission 5 and
// offset 0 picks 5 % 6 = 5, then 5 % 4 = 1.
constexpr int kFamilies = 6;
// Decorations sit off their cell's centre by up to this, and objects stand
// this far below it (their pictures rise from their foot).
constexpr int kDecorJitter = 12;
constexpr float kObjectFoot = 20.0f;

double distance(const Vector2& a, const Vector2& b) {
  const double dx = static_cast<double>(a.x) - b.x;
  const double dy = static_cast<double>(a.y) - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

// Reflects x about the map width and keeps y: with width 1024, x 100 becomes 924.
Vector2 mirror(const Vector2& p, const LevelConfig& config, bool mirrored) {
  return mirrored ? Vector2(static_cast<Float>(config.width) - p.x, p.y) : p;
}

// The path keeps its points as written into the mission, mirrored if asked. Its samples come from
// cPath, so they match where the game walks. Only the path whose id equals the air path counts as
// not ground.
PlannedPath planPath(const FamilyPath& source, const LevelConfig& config, bool mirrored) {
  PlannedPath path;
  path.id = source.id;
  path.ground = source.id != config.waves.air_path;
  cPath sampled(static_cast<Int>(source.points.size()));
  for (const Vector2& p : source.points) {
    path.points.push_back(mirror(p, config, mirrored));
    sampled.addPoint(path.points.back());
  }
  // prepare runs after every point is added and before the samples are read.
  sampled.prepare();
  path.samples = sampled.getSamples();
  return path;
}

// Blocked by the rules that do not depend on decorations.
bool blockedByRules(const LevelConfig& config, const MissionPlan& plan, int column, int row) {
  // Any one rule blocks the cell: a listed row, a listed cell, overlap with a covered box, or the
  // centre lying nearer than the limit to the base, a place or a ground road.
  const MaskRules& m = config.mask;
  if (std::find(m.rows.begin(), m.rows.end(), row) != m.rows.end()) return true;
  for (const auto& cell : m.cells)
    if (cell.first == column && cell.second == row) return true;
  const double size = config.cell_size;
  // Cell box in map pixels: column 3 with size 40 spans x 120 to 160.
  const Box cell{column * size, row * size, (column + 1) * size, (row + 1) * size};
  for (const Box& covered : plan.covered)
    if (cell.overlaps(covered)) return true;
  const Vector2 centre = plan.cellCentre(column, row, config.cell_size);
  if (distance(centre, plan.base) < m.base) return true;
  for (const Vector2& place : plan.places)
    if (distance(centre, place) < m.place) return true;
  // With no ground path, distanceToRoads returns the largest double, so this rule never blocks.
  return distanceToRoads(plan, centre) < m.road;
}

// Candidates are cells still buildable after the rules, near a screen edge and at least
// decor_clearance from every ground road. They are shuffled from the mission's seed and taken in
// order. One object goes to each proto, then up to decor_count decorations. Once the cells run
// out, the rest are left unplaced.
void placeScenery(const LevelConfig& config, const WorldConfig& world, MissionPlan& plan) {
  std::vector<std::pair<int, int>> free_cells;
  for (int row = 0; row < plan.rows; ++row)
    for (int column = 0; column < plan.columns; ++column) {
      const Vector2 centre = plan.cellCentre(column, row, config.cell_size);
      if (!plan.buildable(column, row) || !nearScreenEdge(config, centre)) continue;
      if (distanceToRoads(plan, centre) < config.mask.decor_clearance) continue;
      free_cells.emplace_back(column, row);
    }
  cGameRandom random(plan.seed);
  // A Fisher–Yates shuffle. It uses the same generator as the decorations below, so a change in
  // the candidate count shifts every later draw.
  for (std::size_t i = free_cells.size(); i > 1; --i) {
    const std::size_t j = static_cast<std::size_t>(random.randomInt(0, static_cast<Int>(i)));
    std::swap(free_cells[i - 1], free_cells[j]);
  }
  std::size_t next = 0;
  auto take = [&](int& column, int& row) {
    if (next >= free_cells.size()) return false;
    column = free_cells[next].first;
    row = free_cells[next].second;
    ++next;
    // Blocking the taken cell means no cell is handed out twice.
    plan.mask[static_cast<std::size_t>(column + row * plan.columns)] = 0;
    return true;
  };
  int column = 0;
  int row = 0;
  for (std::size_t proto = 0; proto < world.protos.size() && take(column, row); ++proto) {
    Vector2 at = plan.cellCentre(column, row, config.cell_size);
    at.y += kObjectFoot;
    plan.objects.push_back({static_cast<int>(proto), at});
  }
  for (int i = 0; i < world.decor_count && take(column, row); ++i) {
    Decoration d;
    d.def = world.decor[static_cast<std::size_t>(random.randomInt(0, static_cast<Int>(world.decor.size())))];
    d.at = plan.cellCentre(column, row, config.cell_size);
    d.at.x += static_cast<Float>(random.randomInt(-kDecorJitter, kDecorJitter + 1));
    d.at.y += static_cast<Float>(random.randomInt(-kDecorJitter, kDecorJitter + 1));
    d.degrees = random.randomInt(0, 360);
    // Scale in hundredths, starting at 0.85.
    d.scale = 0.85 + random.randomInt(0, 31) / 100.0;
    plan.decorations.push_back(d);
  }
}

}  // namespace

// Integer half-cell: size 40, column 2 gives 80 + 20 = 100; an odd size 41 gives 82 + 20 = 102.
Vector2 MissionPlan::cellCentre(int column, int row, int cell_size) const {
  return Vector2(static_cast<Float>(column * cell_size + cell_size / 2), static_cast<Float>(row * cell_size + cell_size / 2));
}

std::string MissionPlan::mapName(const WorldConfig& world) const {
  char suffix[16];
  // Mission 3 gives "<maps>_m03".
  std::snprintf(suffix, sizeof(suffix), "_m%02d", mission);
  return world.maps + suffix;
}

// Zoom is the screen-to-map width ratio, clamped between 1 and max(zoom_max, 1). For a 1024 x 768
// map, a 1366 screen and zoom_max 1.2, the ratio 1.334 clamps to 1.2. Then offset_x = max((1024 -
// 1138.3) / 2, 0) = 0 and offset_y = (768 - 640) / 2 = 64. On a screen narrower than the map, zoom
// is 1 and offset_x centres the map.
Camera::Camera(const LevelConfig& config, double screen_width) : width(screen_width), height(config.height) {
  const double map_width = config.width;
  zoom = std::min(std::max(screen_width / map_width, 1.0), std::max(config.mask.zoom_max, 1.0));
  offset_x = std::max((map_width - screen_width / zoom) / 2.0, 0.0);
  offset_y = std::max((height - height / zoom) / 2.0, 0.0);
}

std::vector<Box> hudCover(const LevelConfig& config, double screen_width) {
  const Camera camera(config, screen_width);
  std::vector<Box> out;
  for (const HudBox& h : config.mask.hud) {
    // Each HUD box is anchored at a fraction of the screen (x of its width, y of its height),
    // offset by its box in screen pixels, and then converted into map coordinates.
    const double x = h.at.x * screen_width, y = h.at.y * camera.height;
    out.push_back({camera.toMapX(x + h.box.left), camera.toMapY(y + h.box.top), camera.toMapX(x + h.box.right),
                   camera.toMapY(y + h.box.bottom)});
  }
  return out;
}

bool nearScreenEdge(const LevelConfig& config, const Vector2& point) {
  const Box& edge = config.mask.edge;
  for (double screen : config.mask.screens) {
    const Camera camera(config, screen);
    // The inverse of toMapX and toMapY, giving screen pixels. With no screens listed, no point is
    // near an edge.
    const double x = (point.x - camera.offset_x) * camera.zoom, y = (point.y - camera.offset_y) * camera.zoom;
    if (x < edge.left || y < edge.top || x > camera.width - edge.right || y > camera.height - edge.bottom) return true;
  }
  return false;
}

// Only ground paths count, and distance is measured to the samples rather than to the segments
// between them.
double distanceToRoads(const MissionPlan& plan, const Vector2& point) {
  double best = std::numeric_limits<double>::max();
  for (const PlannedPath& path : plan.paths) {
    if (!path.ground) continue;
    for (const Vector2& s : path.samples) best = std::min(best, distance(point, s));
  }
  return best;
}

MissionPlan planMission(const LevelConfig& config, const WorldConfig& world, int mission) {
  MissionPlan plan;
  plan.world = world.index;
  plan.mission = mission;
  // With 12 missions, world 2 mission 5 gives g = 29.
  plan.g = config.missions * world.index + mission;
  plan.family = &config.families[static_cast<std::size_t>((mission + world.family_offset) % kFamilies) %
                                 config.families.size()];
  // With 12 missions, missions 6 to 11 mirror, unless the world's flag inverts that.
  plan.mirrored = (mission >= config.missions / 2) != world.mirrored;
  // Unsigned arithmetic, so the seed wraps mod 2^32. The map painter draws from seed + 1 to seed +
  // 3.
  plan.seed = static_cast<unsigned>(plan.g) * config.seed_step + config.seed_add;
  bool has_support_path = false;
  for (const FamilyPath& source : plan.family->paths) {
    plan.paths.push_back(planPath(source, config, plan.mirrored));
    has_support_path = has_support_path || source.id == config.waves.support_path;
  }
  plan.base = mirror(plan.family->base, config, plan.mirrored);
  for (const Vector2& place : plan.family->places) plan.places.push_back(mirror(place, config, plan.mirrored));
  const Box& b = config.mask.base_box;
  // The base box is given as offsets from the base's position.
  plan.covered.push_back({plan.base.x + b.left, plan.base.y + b.top, plan.base.x + b.right, plan.base.y + b.bottom});
  for (double screen : config.mask.screens)
    for (const Box& covered : hudCover(config, screen)) plan.covered.push_back(covered);

  plan.columns = config.columns();
  plan.rows = config.rows();
  plan.mask.assign(static_cast<std::size_t>(plan.columns * plan.rows), 1);
  for (int row = 0; row < plan.rows; ++row)
    for (int column = 0; column < plan.columns; ++column)
      if (blockedByRules(config, plan, column, row)) plan.mask[static_cast<std::size_t>(column + row * plan.columns)] = 0;
  // Scenery takes cells near a screen's edge, where no tower may stand, and
  // leaves the rest to build on.
  placeScenery(config, world, plan);
  // Blocks every edge cell, including those scenery left unused, so no tower stands there.
  for (int row = 0; row < plan.rows; ++row)
    for (int column = 0; column < plan.columns; ++column)
      if (nearScreenEdge(config, plan.cellCentre(column, row, config.cell_size)))
        plan.mask[static_cast<std::size_t>(column + row * plan.columns)] = 0;

  const auto m = static_cast<std::size_t>(mission);
  WaveRules rules = config.waves;
  // Per-mission overrides by index; a mission past a list's end keeps the shared rule or default.
  if (m < world.wave_growth.size()) rules.wave_growth = world.wave_growth[m];
  if (m < world.boss_strength.size()) {
    rules.boss_factor *= world.boss_strength[m];
    rules.boss_factor_step *= world.boss_strength[m];
  }
  plan.waves = makeWaves(rules, plan.g, has_support_path, m < world.strength.size() ? world.strength[m] : 1.0);
  // money_early overrides the linear start for the missions it lists.
  plan.money_start = m < world.money_early.size() ? world.money_early[m] : world.money_start + world.money_step * mission;
  plan.lives = world.lives;
  // Mission 7 adds 7 / 3 = 2 to the world's base.
  plan.stars[0] = world.stars + mission / 3;
  // ceil(0.6 x g4) and ceil(0.3 x g4) in whole numbers: 0.3 x 10 is above 3
  // in double.
  plan.stars[1] = (6 * plan.stars[0] + 9) / 10;
  // With stars[0] = 7: (42 + 9) / 10 = 5 = ceil(4.2) and (21 + 9) / 10 = 3 = ceil(2.1).
  plan.stars[2] = (3 * plan.stars[0] + 9) / 10;
  return plan;
}

}  // namespace LevelGen
