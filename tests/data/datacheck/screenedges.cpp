// C21: a tower stands whole on the screen with its panel around it. On every
// screen the design supports (the camera fitted to the map and centred), a
// tower on a buildable cell or an extra place is drawn inside the screen,
// and the panel opened over it (game/towerinfo.xml: its origin at the
// tower's point, but kept border_delta inside the screen, so near an edge
// it slides over the tower) shows every button and price inside the screen
// and none of them on the tower. The tower's platform and the panel's
// buttons are round pictures: they are apart when the circles inside their
// rectangles (half the narrower side) do not meet.
#include <algorithm>
#include <cmath>
#include <optional>

#include "checks.h"
#include "layoutgeometry.h"
#include "textmeasure.h"

namespace DataCheck {

namespace {

// The widest price the panel shows.
const char* const kWidestPrice = "9999";

Box moved(const Box& b, double x, double y) { return {b.left + x, b.top + y, b.right + x, b.bottom + y}; }

double innerRadius(const Box& b) { return std::min(b.right - b.left, b.bottom - b.top) / 2; }

struct PanelPart {
  std::string name;
  Box box;  // around the panel's origin
  bool round = false;
};

struct Panel {
  double left = 0, right = 0, top = 0, bottom = 0;  // border_delta
  std::vector<PanelPart> parts;
};

// Every button of the panel and its widest price, around the panel's origin.
std::optional<Panel> readPanel(const cDataSet& data) {
  const cElement* file = data.xml("game/towerinfo.xml");
  const cElement* gui = file ? file->child("gui") : nullptr;
  const auto borders = file ? file->numbers("border_delta") : std::nullopt;
  if (!gui || !borders || borders->size() != 4) return std::nullopt;
  Panel panel{(*borders)[0], (*borders)[1], (*borders)[2], (*borders)[3], {}};
  for (const auto& button : gui->children()) {
    const cElement* out = button->at("button/out");
    const auto at = out ? out->numbers("position") : std::nullopt;
    if (!at || at->size() != 2) continue;
    if (const auto box = pictureAt(*out, (*at)[0], (*at)[1])) panel.parts.push_back({button->tag(), *box, true});
    const cElement* price = button->child("price");
    const auto offset = price ? price->numbers("position") : std::nullopt;
    if (!offset || offset->size() != 2) continue;
    const cTextMeasure measure(data, *price);
    if (measure.valid())
      panel.parts.push_back({button->tag() + "'s price",
                             textAt(measure, *price, (*at)[0] + (*offset)[0], (*at)[1] + (*offset)[1], kWidestPrice),
                             false});
  }
  return panel;
}

// The largest tower picture around the tower's point: every node's platform
// and head.
std::optional<Box> towerPicture(const cDataSet& data) {
  const cElement* file = data.xml("game/towers.xml");
  const cElement* types = file ? file->child("towers") : nullptr;
  std::optional<Box> whole;
  if (!types) return whole;
  for (const auto& type : types->children())
    for (const auto& node : type->children())
      for (const char* part : {"platform", "head"})
        if (const cElement* picture = node->child(part))
          if (const auto box = pictureAt(*picture, 0, 0)) whole = whole ? whole->joined(*box) : *box;
  return whole;
}

struct Screen {
  double width;
  View view;
};

// What goes wrong for a tower at the map point on the screen; empty when
// nothing does.
std::string fault(const Panel& panel, const Box& tower, const Screen& s, double x, double y) {
  const double zoom = s.view.zoom;
  const double px = (x - s.view.offset_x) * zoom, py = (y - s.view.offset_y) * zoom;
  const Box screen{0, 0, s.width, kMapHeight};
  const Box drawn = moved(tower.scaled(zoom), px, py);
  if (!drawn.inside(screen)) return "the tower stands partly off the screen" + on(s.width);
  const double cx = (drawn.left + drawn.right) / 2, cy = (drawn.top + drawn.bottom) / 2, radius = innerRadius(drawn);
  const double ox = std::min(std::max(px, panel.left), s.width - panel.right);
  const double oy = std::min(std::max(py, panel.top), kMapHeight - panel.bottom);
  for (const PanelPart& part : panel.parts) {
    const Box b = moved(part.box, ox, oy);
    if (!b.inside(screen)) return "the tower panel's " + part.name + " leaves the screen" + on(s.width);
    const bool on_tower =
        part.round ? std::hypot((b.left + b.right) / 2 - cx, (b.top + b.bottom) / 2 - cy) < innerRadius(b) + radius
                   : b.touchesCircle(cx, cy, radius);
    if (on_tower) return "the tower panel's " + part.name + " lies on the tower" + on(s.width);
  }
  return "";
}

void report(const Panel& panel, const Box& tower, const std::vector<Screen>& screens, double x, double y,
            const std::string& file, const std::string& where, cFindings& f) {
  for (const Screen& s : screens) {
    const std::string what = fault(panel, tower, s, x, y);
    if (what.empty()) continue;
    f.error("C21", file, where, what);
    return;
  }
}

void checkMission(const std::string& file, const cElement& mission, const cDataSet& data, double cell,
                  const Panel& panel, const Box& tower, const std::vector<Screen>& screens, cFindings& f) {
  const cElement* background = mission.child("background");
  if (!background) return;
  const auto mask = data.bytes(background->get("mask"));
  const int columns = static_cast<int>(kMapWidth / cell), rows = static_cast<int>(kMapHeight / cell);
  if (mask && mask->size() == static_cast<std::size_t>(columns * rows))
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c)
        if ((*mask)[static_cast<std::size_t>(r * columns + c)] != 0)
          report(panel, tower, screens, (c + 0.5) * cell, (r + 0.5) * cell, file,
                 mission.path() + "/cell " + std::to_string(c) + "," + std::to_string(r), f);
  if (const cElement* places = background->child("extra_tower_places"))
    for (const cElement* place : places->children("place")) {
      const auto p = place->numbers("position");
      if (p && p->size() == 2) report(panel, tower, screens, (*p)[0], (*p)[1], file, place->path(), f);
    }
}

}  // namespace

void checkScreenEdges(const cDataSet& data, cFindings& findings) {
  const cElement* worlds = data.xml("game/worlds.xml");
  const double cell = worlds && worlds->at("cell") ? worlds->at("cell")->number("cell_size").value_or(0) : 0;
  const std::optional<Panel> panel = readPanel(data);
  const std::optional<Box> tower = towerPicture(data);
  if (cell <= 0 || !panel || !tower) return;
  std::vector<Screen> screens;
  for (double width : kScreenWidths) screens.push_back({width, View(width, zoomMax(data))});
  const cElement* list = worlds->child("worlds");
  for (const cElement* world : list ? list->children("world") : std::vector<const cElement*>()) {
    const std::string file = world->get("path");
    if (const cElement* root = data.xml(file))
      for (const cElement* mission : root->children("mission"))
        checkMission(file, *mission, data, cell, *panel, *tower, screens, findings);
  }
}

}  // namespace DataCheck
