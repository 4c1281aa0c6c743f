#include "map_painter.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "canvas.h"
#include "game/world/gamerandom.h"
#include "painter.h"
#include "png_writer.h"

namespace LevelGen {

const char* const kPlaceRing = "decor.place_ring";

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

// The ground's three layers of value noise (the broad patches, the middle
// mottle over them, the fine grain on top), blended at full precision and
// rounded once, straight into the canvas. Layers composited one by one are
// each rounded to 8 bits, and their rounding is a grain of its own that
// costs a quarter of the file and shows nothing. The ground is opaque.
void paintGround(ArtGen::cCanvas& canvas, const WorldConfig& world, const MissionPlan& plan) {
  const ArtGen::Colour low = ArtGen::colourFromArgb(world.ground[0]), high = ArtGen::colourFromArgb(world.ground[1]);
  const ArtGen::Colour fine_low = ArtGen::colourFromArgb(world.ground_fine[0]),
                       fine_high = ArtGen::colourFromArgb(world.ground_fine[1]);
  cairo_surface_t* surface = cairo_get_target(canvas.context());
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x) {
      const double broad = ArtGen::valueNoise(plan.seed, x, y, kGroundScale);
      const double middle = ArtGen::valueNoise(plan.seed + 3u, x, y, kMiddleScale);
      const double fine = ArtGen::valueNoise(plan.seed + 1u, x, y, kFineScale);
      const auto channel = [&](double from, double to, double fine_from, double fine_to) {
        const double patches = from + (to - from) * broad;
        const double mottled = patches + (from + (to - from) * middle - patches) * kMiddleOpacity;
        const double grained = mottled + (fine_from + (fine_to - fine_from) * fine - mottled) * kFineOpacity;
        return static_cast<std::uint32_t>(std::lround(grained * 255.0));
      };
      const std::uint32_t pixel = 0xFF000000u | channel(low.r, high.r, fine_low.r, fine_high.r) << 16 |
                                  channel(low.g, high.g, fine_low.g, fine_high.g) << 8 |
                                  channel(low.b, high.b, fine_low.b, fine_high.b);
      std::memcpy(data + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4, &pixel, 4);
    }
  cairo_surface_mark_dirty(surface);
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
  paintGround(canvas, world, plan);
  drawGroundDetails(config, world, plan, painter, canvas, road);
  for (const PlannedPath& path : plan.paths)
    if (path.ground) strokeAlong(canvas, path, world.road_edge, road.edge_width);
  for (const PlannedPath& path : plan.paths)
    if (path.ground) strokeAlong(canvas, path, world.road, road.width);
  drawDef(painter, canvas, "decor.plinth", plan.base);
  for (const Vector2& place : plan.places) drawDef(painter, canvas, kPlaceRing, place);
  for (const Decoration& d : plan.decorations) drawDef(painter, canvas, d.def, d.at, d.degrees, d.scale);
  return DataKit::encodePng(canvas.rgba(), config.width, config.height);
}

}  // namespace LevelGen
