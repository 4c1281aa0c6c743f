#include "map_painter.h"

#include <stdexcept>

#include "game/world/gamerandom.h"

#include "canvas.h"
#include "painter.h"
#include "png_writer.h"

namespace LevelGen {

namespace {

constexpr double kGroundScale = 96.0;
constexpr double kFineScale = 14.0;
constexpr double kFineOpacity = 0.35;
// A middle scale of the ground's own colours, so that open ground is mottled
// rather than flat between the broad patches and the fine grain.
constexpr double kMiddleScale = 32.0;
constexpr double kMiddleOpacity = 0.5;
// Ground details (tufts, pebbles, drifts): one tried per square of this size,
// kept this far from road edges, off buildable cells and out of the HUD's
// bands (the money and lives panel and the towers bar along the top, the
// round buttons in the bottom corners).
constexpr int kDetailStep = 40;
constexpr int kDetailKinds = 3;
constexpr double kDetailChance = 0.7;
constexpr double kDetailRoadClearance = 16.0;
constexpr double kHudTop = 120.0;
constexpr double kHudCornerWidth = 180.0;
constexpr double kHudBottom = 90.0;

ArtGen::Style noiseFill(const std::uint32_t colours[2], double scale, std::uint32_t seed, double opacity) {
  ArtGen::Style style;
  style.fill.kind = ArtGen::PaintKind::Noise;
  style.fill.stops = {ArtGen::colourFromArgb(colours[0]), ArtGen::colourFromArgb(colours[1])};
  style.fill.noise_scale = scale;
  style.fill.seed = seed;
  style.opacity = opacity;
  return style;
}

void strokeAlong(ArtGen::cCanvas& canvas, const PlannedPath& path, std::uint32_t colour, double width) {
  if (path.samples.empty()) return;
  ArtGen::Style style;
  style.stroke = ArtGen::colourFromArgb(colour);
  style.stroke_width = width;
  canvas.draw(
      [&](cairo_t* cr) {
        cairo_move_to(cr, path.samples.front().x, path.samples.front().y);
        for (const Vector2& s : path.samples) cairo_line_to(cr, s.x, s.y);
      },
      style);
}

void drawDef(ArtGen::cPainter& painter, ArtGen::cCanvas& canvas, const std::string& name, const Vector2& at,
             double degrees = 0.0, double scale = 1.0) {
  if (!painter.hasDef(name)) throw std::runtime_error("no drawing named '" + name + "'");
  painter.drawDef(canvas, name, at.x, at.y, degrees, scale);
}

bool inHud(const LevelConfig& config, const Vector2& at) {
  if (at.y < kHudTop) return true;
  const bool corner = at.x < kHudCornerWidth || at.x > config.width - kHudCornerWidth;
  return corner && at.y > config.height - kHudBottom;
}

bool onBuildableCell(const LevelConfig& config, const MissionPlan& plan, const Vector2& at) {
  const int column = static_cast<int>(at.x) / config.cell_size, row = static_cast<int>(at.y) / config.cell_size;
  if (column < 0 || row < 0 || column >= plan.columns || row >= plan.rows) return false;
  return plan.buildable(column, row);
}

// Small marks that give the open ground texture; drawn under everything
// placed on it, from the mission's own seed so a build repeats them.
void drawGroundDetails(const LevelConfig& config, const WorldConfig& world, const MissionPlan& plan,
                       ArtGen::cPainter& painter, ArtGen::cCanvas& canvas, const RoadLook& road) {
  cGameRandom random(plan.seed + 2u);
  const std::string prefix = "decor.ground_" + std::to_string(world.index) + "_";
  for (int y = 0; y < config.height; y += kDetailStep)
    for (int x = 0; x < config.width; x += kDetailStep) {
      const Vector2 at(static_cast<Float>(x) + random.randomFloat(0.0f, static_cast<Float>(kDetailStep)),
                       static_cast<Float>(y) + random.randomFloat(0.0f, static_cast<Float>(kDetailStep)));
      const Int kind = random.randomInt(0, kDetailKinds);
      const Float degrees = random.randomFloat(0.0f, 360.0f);
      const Float scale = random.randomFloat(0.8f, 1.25f);
      if (random.randomFloat(0.0f, 1.0f) > static_cast<Float>(kDetailChance)) continue;
      if (inHud(config, at) || onBuildableCell(config, plan, at)) continue;
      if (distanceToRoads(plan, at) < road.edge_width / 2.0 + kDetailRoadClearance) continue;
      drawDef(painter, canvas, prefix + std::to_string(kind), at, degrees, scale);
    }
}

}  // namespace

std::string paintMap(const LevelConfig& config, const WorldConfig& world, const MissionPlan& plan,
                     ArtGen::cPainter& painter, const RoadLook& road) {
  ArtGen::cCanvas canvas(config.width, config.height);
  const auto whole = [&](cairo_t* cr) { cairo_rectangle(cr, 0, 0, config.width, config.height); };
  canvas.draw(whole, noiseFill(world.ground, kGroundScale, plan.seed, 1.0));
  canvas.draw(whole, noiseFill(world.ground, kMiddleScale, plan.seed + 3u, kMiddleOpacity));
  canvas.draw(whole, noiseFill(world.ground_fine, kFineScale, plan.seed + 1u, kFineOpacity));
  drawGroundDetails(config, world, plan, painter, canvas, road);
  for (const PlannedPath& path : plan.paths)
    if (path.ground) strokeAlong(canvas, path, world.road_edge, road.edge_width);
  for (const PlannedPath& path : plan.paths)
    if (path.ground) strokeAlong(canvas, path, world.road, road.width);
  drawDef(painter, canvas, "decor.plinth", plan.base);
  for (const Vector2& place : plan.places) drawDef(painter, canvas, "decor.place_ring", place);
  for (const Decoration& d : plan.decorations) drawDef(painter, canvas, d.def, d.at, d.degrees, d.scale);
  return DataKit::encodePng(canvas.rgba(), config.width, config.height);
}

}  // namespace LevelGen
