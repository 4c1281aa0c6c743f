// C2, C11, C12, C13: the worlds' missions, their roads walked by the game's
// own path code, their masks and the tutorial's target.
#include <cmath>

#include "checks.h"
#include "game/world/path.h"

namespace DataCheck {

namespace {

// The map size in pixels. The background picture must match it, and the mask grid is this size
// divided by the cell size.
constexpr double kMapWidth = 1024, kMapHeight = 768;
// Aircraft fly only this path id, and ground units never do.
constexpr int kAirPath = 9;
constexpr double kOutside = 40;    // the first point lies this far outside the map
constexpr double kRoadClear = 40;  // no buildable cell centre this close to a road sample
constexpr double kNearRoad = 150;  // "near path 0" for building room and the tutorial
// The minimum number of buildable cells within kNearRoad of road 0.
constexpr int kRoomCells = 20;
// Screen widths are zoomed to the map's width. For example, 1366 gives a zoom of about 1.333 and a
// visible map height of 576.
const double kScreenWidths[] = {1024, 1229, 1366, 1792};

// The same order as the unit checks, so that an entry's enemy_id indexes kinds.
const std::vector<std::string> kUnitTags = {"soldier",       "truck",   "car",     "tank_light", "tank_heavy",
                                            "troop_carrier", "fighter", "airship", "bomber"};

struct Point {
  double x = 0, y = 0;
};

double distance(const Point& a, const Vector2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// One mission's state. readPaths fills paths, then checkMissionShape fills mask and base.
// checkRoads, checkMask and checkTutorialTarget only read it. mask holds one byte per cell, and a
// nonzero byte means buildable.
struct Mission {
  std::string file;
  const cElement* element = nullptr;
  std::map<int, cPath> paths;
  std::vector<std::uint8_t> mask;
  Point base;
  bool has_base = false;
};

// kinds is -1 for a unit or file that is missing, and 0 for a unit without a kind.
// checkMissionShape treats kind 2 as air.
std::vector<int> enemyKinds(const cDataSet& data) {
  std::vector<int> kinds(kUnitTags.size(), -1);
  const cElement* enemies = data.xml("game/enemies.xml");
  const cElement* units = enemies ? enemies->child("units") : nullptr;
  for (std::size_t i = 0; units && i < kUnitTags.size(); ++i)
    if (const cElement* unit = units->child(kUnitTags[i]))
      kinds[i] = static_cast<int>(unit->number("kind").value_or(0));
  return kinds;
}

// Four borders: left, top, right and bottom, in the order checkRoads uses them.
std::vector<double> markerBorders(const cDataSet& data) {
  const cElement* markers = data.xml("game/entrypointmarkers.xml");
  const auto borders = markers ? markers->numbers("borders") : std::nullopt;
  if (borders && borders->size() == 4) return *borders;
  return {36, 130, 36, 36};  // the design's frame until the markers' file is made
}

// A path without an id gets -1. A point without exactly two numbers is skipped without an error,
// so a road may walk fewer points than it lists.
void readPaths(Mission& m, cFindings& f) {
  const cElement* pathes = m.element->at("background/pathes");
  if (!pathes) return;
  for (const cElement* path : pathes->children("path")) {
    const int id = static_cast<int>(path->number("id").value_or(-1));
    cPath walked;
    walked.setId(id);
    const auto points = path->children("p");
    if (points.size() < 3) f.error("C12", m.file, path->path(), "a road needs at least 3 points");
    for (const cElement* p : points) {
      const auto xy = p->numbers("point");
      if (xy && xy->size() == 2) walked.addPoint(Vector2(static_cast<Float>((*xy)[0]), static_cast<Float>((*xy)[1])));
    }
    // prepare() must run before the base points and samples are read in checkRoads and in the mask
    // checks.
    walked.prepare();
    // When an id is used twice, the first path is kept and the second is only reported.
    if (!m.paths.emplace(id, walked).second) f.error("C2", m.file, path->path(), "the path id is used twice");
  }
}

void checkMissionShape(const cDataSet& data, Mission& m, cFindings& f, const std::vector<int>& kinds) {
  const cElement& e = *m.element;
  if (e.number("lives").value_or(0) <= 0) f.error("C11", m.file, e.path(), "lives must be above 0");
  const auto stars = e.numbers("money_finish");
  // The three star thresholds must not rise. For example, "300 200 100" passes and "100 200 300"
  // fails.
  if (!stars || stars->size() != 3 || (*stars)[0] < (*stars)[1] || (*stars)[1] < (*stars)[2] || (*stars)[2] < 0)
    f.error("C11", m.file, e.path(), "money_finish must be three values g4 >= g3 >= g2 >= 0");
  const cElement* background = e.child("background");
  const cElement* picture = background ? background->child("background") : nullptr;
  if (!picture) {
    f.error("C11", m.file, e.path(), "needs a background picture");
  } else {
    // The size is checked only for a picture that decoded. Others are left to the picture checks.
    const Picture& p = data.picture(picture->get("texture"));
    if (p.decoded && (p.width != kMapWidth || p.height != kMapHeight))
      f.error("C11", m.file, picture->path(), "the map picture must be 1024 x 768");
  }
  const std::string mask = background ? background->get("mask") : std::string();
  if (mask.empty())
    f.error("C11", m.file, e.path(), "needs a mask");
  else if (const auto bytes = data.bytes(mask))
    m.mask = *bytes;
  if (const cElement* box = e.at("background/base/box")) {
    const auto position = box->numbers("position");
    if (position && position->size() == 2) {
      m.base = {(*position)[0], (*position)[1]};
      m.has_base = true;
    }
  }
  if (!m.has_base) f.error("C11", m.file, e.path(), "needs a base box with a position");
  bool ground = false;
  // Any path id other than 9 counts as a ground road.
  for (const auto& [id, path] : m.paths) ground = ground || id != kAirPath;
  if (!ground || !m.paths.count(kAirPath)) f.error("C11", m.file, e.path(), "needs a ground road and the air path 9");
  const cElement* waves = e.child("waves");
  if (!waves || waves->children("wave").empty()) f.error("C11", m.file, e.path(), "needs at least one wave");
  // With no waves, this loops over an empty list. The missing waves were reported just above.
  for (const cElement* wave : waves ? waves->children("wave") : std::vector<const cElement*>()) {
    const cElement* entries = wave->child("enemies");
    if (!entries || entries->children().empty()) {
      f.error("C11", m.file, wave->path(), "a wave without enemies");
      continue;
    }
    for (const auto& entry : entries->children()) {
      for (const char* attribute : {"enemy_id", "count", "path_id", "start_time", "delta_time"})
        if (!entry->number(attribute)) f.error("C11", m.file, entry->path(), std::string(attribute) + " is required");
      if (entry->number("count").value_or(0) < 1) f.error("C11", m.file, entry->path(), "count must be 1 or more");
      // An id out of 0..8 skips the path checks, since it would index past kinds.
      const int type = static_cast<int>(entry->number("enemy_id").value_or(-1));
      if (type < 0 || type > 8) {
        f.error("C1", m.file, entry->path(), "enemy_id must be 0..8");
        continue;
      }
      const int path = static_cast<int>(entry->number("path_id").value_or(-1));
      if (!m.paths.count(path)) f.error("C2", m.file, entry->path(), "path_id " + std::to_string(path) + " is no path");
      // A kind of -1 (unit missing) or any kind other than 2 counts as ground.
      const bool air = kinds[static_cast<std::size_t>(type)] == 2;
      if (air != (path == kAirPath))
        f.error("C2", m.file, entry->path(),
                air ? "aircraft fly the air path 9" : "ground units walk a ground road, not the air path");
    }
  }
}

void checkRoads(Mission& m, cFindings& f, const std::vector<double>& borders) {
  for (const auto& [id, path] : m.paths) {
    const std::string where = m.element->path() + "/path " + std::to_string(id);
    const auto& base = path.getBasePoints();
    // An empty road is skipped. This also guards the base-point indexing that follows.
    if (path.getSamples().empty()) continue;
    // prepare() added the two phantom ends.
    const Vector2 first = base[1], last = base[base.size() - 2];
    // The first real point must be at least 40 px beyond an edge. For example, x = -40 passes and
    // x = -39 fails.
    const bool outside = first.x <= -kOutside || first.x >= kMapWidth + kOutside || first.y <= -kOutside ||
                         first.y >= kMapHeight + kOutside;
    if (!outside) f.error("C12", m.file, where, "the first point must lie 40 px or more outside the map");
    // Only the last real point of a ground road must lie within 1 px of the base box.
    if (id != kAirPath && m.has_base && distance(m.base, last) > 1.0)
      f.error("C12", m.file, where, "a ground road must end at the base");
    const Vector2 start = path.getSamples().front();
    // With the default borders, a 1024 wide screen frames x 36..988 and y 130..732. A 1366 wide
    // screen has oy 96, so its frame is y 226..636. A first sample strictly inside the frame is an
    // error.
    for (double width : kScreenWidths) {
      const double zoom = std::max(width / kMapWidth, 1.0);
      const double view_h = kMapHeight / zoom, oy = (kMapHeight - view_h) / 2;
      const double left = borders[0], top = oy + borders[1], right = kMapWidth - borders[2],
                   bottom = oy + view_h - borders[3];
      if (start.x > left && start.x < right && start.y > top && start.y < bottom)
        f.error("C12", m.file, where,
                "the road starts inside the entry markers' frame on a " + describe({width}) + " x 768 screen");
    }
  }
}

// For example, a cell of 32 gives 32 columns by 24 rows, so the mask must be 768 bytes.
void checkMask(const Mission& m, cFindings& f, double cell) {
  const int columns = static_cast<int>(kMapWidth / cell), rows = static_cast<int>(kMapHeight / cell);
  if (m.mask.size() != static_cast<std::size_t>(columns * rows)) return;  // F8 reports it
  // The mask is row-major: the byte at r * columns + c.
  auto buildable = [&](int c, int r) { return m.mask[static_cast<std::size_t>(r * columns + c)] != 0; };
  // Cells are found by flooring the coordinates. The result is false, leaving c and r unchecked,
  // for a point off the grid.
  auto cellOf = [&](const Point& p, int& c, int& r) {
    c = static_cast<int>(std::floor(p.x / cell));
    r = static_cast<int>(std::floor(p.y / cell));
    return c >= 0 && r >= 0 && c < columns && r < rows;
  };
  int room = 0;
  // Each buildable cell is checked: it must not lie in row 0, and it must not be within kRoadClear
  // of any sample of a ground road. It counts as room if it is within kNearRoad of road 0.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      if (!buildable(c, r)) continue;
      const Point centre{(c + 0.5) * cell, (r + 0.5) * cell};
      const std::string where = m.element->path() + "/cell " + std::to_string(c) + "," + std::to_string(r);
      if (r == 0) f.error("C13", m.file, where, "row 0 lies under the statistics and must be blocked");
      bool near0 = false;
      for (const auto& [id, path] : m.paths) {
        if (id == kAirPath) continue;
        for (const Vector2& s : path.getSamples()) {
          const double d = distance(centre, s);
          if (d < kRoadClear) {
            f.error("C13", m.file, where, "a buildable cell on road " + std::to_string(id));
            // Only the first sample that is too close is reported per road.
            break;
          }
          if (id == 0 && d <= kNearRoad) near0 = true;
        }
      }
      room += near0;
    }
  if (room < kRoomCells)
    f.error("C13", m.file, m.element->path(), "only " + std::to_string(room) + " buildable cells near road 0");
  // c and r are reused by each lookup below.
  int c = 0, r = 0;
  if (m.has_base && cellOf(m.base, c, r) && buildable(c, r))
    f.error("C13", m.file, m.element->path(), "the base's cell must be blocked");
  if (const cElement* places = m.element->at("background/extra_tower_places"))
    for (const cElement* place : places->children("place")) {
      const auto p = place->numbers("position");
      if (p && p->size() == 2 && cellOf({(*p)[0], (*p)[1]}, c, r) && buildable(c, r))
        f.error("C13", m.file, place->path(), "an extra place's cell must be blocked");
    }
}

// The target must hit a cell centre to within half a pixel. For example, with a cell of 32, (112,
// 208) is the centre of cell 3,6.
void checkTutorialTarget(const cDataSet& data, const Mission& first, cFindings& f, double cell) {
  const cElement* tutorial = data.xml("help/tutorial.xml");
  const cElement* deployment = tutorial ? tutorial->child("tower_deployment") : nullptr;
  if (!deployment) return;
  const auto target = deployment->numbers("target");
  if (!target || target->size() != 2) {
    f.error("C13", "help/tutorial.xml", deployment->path(), "needs a target");
    return;
  }
  const Point t{(*target)[0], (*target)[1]};
  const int c = static_cast<int>(std::floor(t.x / cell)), r = static_cast<int>(std::floor(t.y / cell));
  const bool centre = std::fabs((c + 0.5) * cell - t.x) < 0.5 && std::fabs((r + 0.5) * cell - t.y) < 0.5;
  const int columns = static_cast<int>(kMapWidth / cell);
  const std::size_t index = static_cast<std::size_t>(r * columns + c);
  // c and r are tested before the index is used. The size test catches a row past the end of the
  // mask.
  const bool buildable = c >= 0 && r >= 0 && index < first.mask.size() && first.mask[index] != 0;
  bool near = false;
  // If the first mission has no road 0, near stays false and the target is reported.
  if (first.paths.count(0))
    for (const Vector2& s : first.paths.at(0).getSamples()) near = near || distance(t, s) <= kNearRoad;
  if (!centre || !buildable || !near)
    f.error("C13", "help/tutorial.xml", deployment->path(),
            "the target must be the centre of a buildable cell of world 0 mission 0 within 150 px of road 0");
}

}  // namespace

// Each world file's missions are read and checked in turn. One enemy kind table and one set of
// marker borders are shared by all of them.
void checkWorlds(const cDataSet& data, cFindings& f) {
  const cElement* worlds = data.xml("game/worlds.xml");
  if (!worlds) return;
  // Without a cell size, cell is 0, and the mask and tutorial checks are skipped.
  const double cell = worlds->at("cell") ? worlds->at("cell")->number("cell_size").value_or(0) : 0;
  const std::vector<int> kinds = enemyKinds(data);
  const std::vector<double> borders = markerBorders(data);
  const cElement* list = worlds->child("worlds");
  std::size_t index = 0;
  for (const cElement* world : list ? list->children("world") : std::vector<const cElement*>()) {
    const std::string file = world->get("path");
    const cElement* root = data.xml(file);
    if (!root) continue;
    for (const auto& child : root->children())
      if (child->tag() != "mission") f.error("C11", file, child->path(), "every child of a world file is a mission");
    for (const cElement* element : root->children("mission")) {
      Mission m;
      m.file = file;
      m.element = element;
      readPaths(m, f);
      checkMissionShape(data, m, f, kinds);
      checkRoads(m, f, borders);
      if (cell > 0) checkMask(m, f, cell);
      // The tutorial target is checked only against the first mission of the first world file that
      // loaded.
      if (index == 0 && element == root->children("mission").front() && cell > 0) checkTutorialTarget(data, m, f, cell);
    }
    ++index;
  }
}

}  // namespace DataCheck
