#include "map_painter.h"

#include <stdexcept>

#include "canvas.h"
#include "painter.h"
#include "png_writer.h"

namespace LevelGen {

namespace {

constexpr double kGroundScale = 96.0;
constexpr double kFineScale = 14.0;
constexpr double kFineOpacity = 0.35;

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

}  // namespace

std::string paintMap(const LevelConfig& config, const WorldConfig& world, const MissionPlan& plan,
                     ArtGen::cPainter& painter, const RoadLook& road) {
  ArtGen::cCanvas canvas(config.width, config.height);
  const auto whole = [&](cairo_t* cr) { cairo_rectangle(cr, 0, 0, config.width, config.height); };
  canvas.draw(whole, noiseFill(world.ground, kGroundScale, plan.seed, 1.0));
  canvas.draw(whole, noiseFill(world.ground_fine, kFineScale, plan.seed + 1u, kFineOpacity));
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
