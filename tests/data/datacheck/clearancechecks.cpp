// C18: what stands on the battlefield keeps clear of what covers it. On
// every screen size the design supports, the camera fits the map to the
// width and centres it (the view never moves), so each HUD item covers a
// fixed part of the map: no buildable cell, extra place, map object or
// road mouth may lie there, and no buildable cell or extra place on the
// base's picture.
#include <algorithm>
#include <cmath>

#include "checks.h"
#include "game/world/path.h"
#include "hudlayout.h"
#include "layoutgeometry.h"
#include "textmeasure.h"

namespace DataCheck {

namespace {

// Paths with this id are left out of the road-mouth check.
constexpr int kAirPath = 9;
// Half the size of a unit coming out of a road mouth.
constexpr double kMouthHalf = 16;

// One supported screen width with its fixed view and its HUD items already in world units.
// checkClearance builds these once and every mission shares them.
struct Screen {
  double width;
  View view;
  std::vector<HudItem> hud;  // in world units
};

// The base, cell, place, object and road groups are independent: a missing element skips only its
// own group, and none of them stops the others.
void checkMission(const std::string& file, const cElement& mission, const std::vector<Screen>& screens,
                  const cDataSet& data, double cell, double tower_radius, cFindings& f) {
  const cElement* background = mission.child("background");
  if (!background) return;
  std::optional<Box> base;
  // The base stays empty without a box or a two-number position, which turns off both base checks
  // for this mission.
  if (const cElement* box = background->at("base/box")) {
    const auto at = box->numbers("position");
    if (at && at->size() == 2) base = pictureAt(*box, (*at)[0], (*at)[1]);
  }
  // Buildable cells.
  const auto mask = data.bytes(background->get("mask"));
  // The grid is found by truncation: with a 1000-wide map and 64-unit cells, columns = 15, because
  // 15.6 is cut down.
  const int columns = static_cast<int>(kMapWidth / cell), rows = static_cast<int>(kMapHeight / cell);
  // A mask whose byte count differs from columns * rows is passed over here, so none of its cells
  // are checked.
  if (mask && mask->size() == static_cast<std::size_t>(columns * rows))
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) {
        // A zero byte is not buildable; any other byte value counts as buildable.
        if ((*mask)[static_cast<std::size_t>(r * columns + c)] == 0) continue;
        // Cell (2,1) with 40-unit cells spans x 80..120 and y 40..80.
        const Box box{c * cell, r * cell, (c + 1) * cell, (r + 1) * cell};
        const std::string where = mission.path() + "/cell " + std::to_string(c) + "," + std::to_string(r);
        if (base && box.overlaps(*base)) f.error("C18", file, where, "a buildable cell on the base's picture");
        // Only the first HUD overlap over all screens is reported for each cell, so a cell covered
        // at several widths yields one error. The base check above is separate.
        bool reported = false;
        for (const Screen& s : screens)
          for (const HudItem& item : s.hud)
            if (!reported && box.overlaps(item.box)) {
              f.error("C18", file, where, "a buildable cell under the " + item.name + on(s.width));
              reported = true;
            }
      }
  // Extra places: a tower standing there.
  if (const cElement* places = background->child("extra_tower_places"))
    for (const cElement* place : places->children("place")) {
      const auto p = place->numbers("position");
      if (!p || p->size() != 2) continue;
      const double x = (*p)[0], y = (*p)[1];
      // A place is tested as a circle of tower_radius around its position, not as a box. Unlike
      // cells, every screen and item reports on its own.
      if (base && base->touchesCircle(x, y, tower_radius))
        f.error("C18", file, place->path(), "a tower on this place stands on the base's picture");
      for (const Screen& s : screens)
        for (const HudItem& item : s.hud)
          if (item.box.touchesCircle(x, y, tower_radius))
            f.error("C18", file, place->path(), "a tower on this place stands under the " + item.name + on(s.width));
    }
  // Map objects.
  const cElement* protos = background->child("objectslist");
  const std::vector<const cElement*> kinds = protos ? protos->children("proto") : std::vector<const cElement*>();
  if (const cElement* objects = background->child("objects"))
    for (const cElement* o : objects->children("o")) {
      const auto p = o->numbers("position");
      const std::size_t id = static_cast<std::size_t>(o->number("id").value_or(-1));
      // Objects without a two-number position, or whose id does not index a proto, are skipped.
      if (!p || p->size() != 2 || id >= kinds.size()) continue;
      // The object's box comes from its proto's picture placed at the object's position; no box
      // means nothing to test.
      const auto box = pictureAt(*kinds[id], (*p)[0], (*p)[1]);
      if (!box) continue;
      for (const Screen& s : screens)
        for (const HudItem& item : s.hud)
          if (box->overlaps(item.box))
            f.error("C18", file, o->path(), "a map object under the " + item.name + on(s.width));
    }
  // Road mouths: where a ground road's units come into sight.
  const cElement* pathes = background->child("pathes");
  for (const cElement* path : pathes ? pathes->children("path") : std::vector<const cElement*>()) {
    const int id = static_cast<int>(path->number("id").value_or(-1));
    if (id == kAirPath) continue;
    cPath walked;
    for (const cElement* p : path->children("p")) {
      const auto xy = p->numbers("point");
      if (xy && xy->size() == 2) walked.addPoint(Vector2(static_cast<Float>((*xy)[0]), static_cast<Float>((*xy)[1])));
    }
    // prepare is called after all points are added and before the samples are read.
    walked.prepare();
    for (const Screen& s : screens) {
      // The mouth is the first sample in walking order inside the area this width shows, edges
      // included. A road never shown at a width is skipped for that screen.
      const Box shown = s.view.shown(s.width);
      const auto& samples = walked.getSamples();
      const auto mouth = std::find_if(samples.begin(), samples.end(), [&](const Vector2& v) {
        return v.x >= shown.left && v.x <= shown.right && v.y >= shown.top && v.y <= shown.bottom;
      });
      if (mouth == samples.end()) continue;
      // A 32-unit square centred on the mouth: a mouth at (100, 50) gives x 84..116 and y 34..66.
      const Box unit{mouth->x - kMouthHalf, mouth->y - kMouthHalf, mouth->x + kMouthHalf, mouth->y + kMouthHalf};
      for (const HudItem& item : s.hud)
        if (unit.overlaps(item.box))
          f.error("C18", file, path->path(), "the road comes into sight under the " + item.name + on(s.width));
    }
  }
}

}  // namespace

void checkClearance(const cDataSet& data, cFindings& findings) {
  const cElement* worlds = data.xml("game/worlds.xml");
  if (!worlds) return;
  // A missing cell element or a non-positive size ends the whole check with no findings.
  const double cell = worlds->at("cell") ? worlds->at("cell")->number("cell_size").value_or(0) : 0;
  if (cell <= 0) return;
  const double zoom_max = zoomMax(data);
  const cElement* towers = data.xml("game/towers.xml");
  // 35 is used when towers.xml or its value is absent.
  const double tower_radius = towers ? towers->number("tower_max_test_radius").value_or(35) : 35;
  std::vector<Screen> screens;
  for (double width : kScreenWidths) {
    // Each width gets its own view at the largest zoom and its own HUD layout. Item boxes are
    // converted to world units once here, so every mission compares in map coordinates.
    Screen s{width, View(width, zoom_max), {}};
    const cHud hud(data, width);
    for (const HudItem& item : hud.items()) s.hud.push_back({item.name, s.view.toWorld(item.box), item.file});
    screens.push_back(std::move(s));
  }
  const cElement* list = worlds->child("worlds");
  // Each world's missions are checked against the same screens; a world whose file was not read is
  // skipped.
  for (const cElement* world : list ? list->children("world") : std::vector<const cElement*>()) {
    const std::string file = world->get("path");
    const cElement* root = data.xml(file);
    if (!root) continue;
    for (const cElement* mission : root->children("mission"))
      checkMission(file, *mission, screens, data, cell, tower_radius, findings);
  }
}

}  // namespace DataCheck
