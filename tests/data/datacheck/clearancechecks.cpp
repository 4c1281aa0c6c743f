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
#include "layoutgeometry.h"
#include "textmeasure.h"

namespace DataCheck {

namespace {

constexpr int kAirPath = 9;
// Half the size of a unit coming out of a road mouth.
constexpr double kMouthHalf = 16;

struct HudItem {
  std::string name;
  Box box;  // screen units
};

// The point of a position under an anchor on a width x 768 screen.
void anchored(int anchor, double width, double& x, double& y) {
  const double w = width, h = kMapHeight;
  switch (anchor) {
    case 1: x = w - x; break;
    case 2: x = w - x; y = h - y; break;
    case 3: y = h - y; break;
    case 4: x += w / 2; y += h / 2; break;
    case 5: x += w / 2; break;
    case 6: x = w - x; y += h / 2; break;
    case 7: x += w / 2; y = h - y; break;
    case 8: y += h / 2; break;
    default: break;
  }
}

class cHud {
 public:
  cHud(const cDataSet& data, double width) : m_data(data), m_width(width) {
    if (const cElement* game = data.xml("game/game.xml"))
      for (const char* name : {"btnback", "btnpause", "btnspeedup"}) button(game->child(name), name);
    if (const cElement* statistic = data.xml("game/statistic.xml")) {
      for (const char* name : {"btnmoney", "btnlives"}) button(statistic->child(name), name);
      text(statistic->child("money"), 0, 0, "+9999", "money");
      text(statistic->child("lives"), 0, 0, "+99", "lives");
      if (const cElement* wave = statistic->child("wave")) {
        const std::string* before = data.translation(wave->get("string_before"));
        text(wave, 0, 0, (before ? *before : std::string()) + "99/99", "wave");
      }
    }
    if (const cElement* bar = data.xml("game/towers_bar.xml")) {
      const cElement* slots = bar->child("slots");
      for (const cElement* slot : slots ? slots->children("slot") : std::vector<const cElement*>()) {
        button(slot, "tower button " + slot->path());
        const cElement* out = slot->at("button/out");
        const auto at = out ? out->numbers("position") : std::nullopt;
        if (at && at->size() == 2)
          text(slot->child("price"), (*at)[0], (*at)[1], "9999", "price " + slot->path(),
               static_cast<int>(out->number("anchor").value_or(0)));
      }
      if (const cElement* hero = bar->child("hero")) heroSlots(*hero);
    }
  }

  const std::vector<HudItem>& items() const { return m_items; }

 private:
  void add(const std::string& name, const Box& box) { m_items.push_back({name, box}); }

  void button(const cElement* element, const std::string& name) {
    const cElement* out = element ? element->at("button/out") : nullptr;
    const auto position = out ? out->numbers("position") : std::nullopt;
    if (!position || position->size() != 2) return;
    double x = (*position)[0], y = (*position)[1];
    anchored(static_cast<int>(out->number("anchor").value_or(0)), m_width, x, y);
    if (const auto box = pictureAt(*out, x, y)) add(name, *box);
  }

  // A text at its position, offset from a point placed under the anchor.
  void text(const cElement* element, double base_x, double base_y, const std::string& sample, const std::string& name,
            int anchor = -1) {
    if (!element) return;
    const auto position = element->numbers("position").value_or(std::vector<double>{0, 0});
    if (position.size() != 2) return;
    const cTextMeasure measure(m_data, *element);
    if (!measure.valid()) return;
    double x = base_x, y = base_y;
    if (anchor < 0) {
      x = position[0];
      y = position[1];
      anchored(static_cast<int>(element->number("anchor").value_or(0)), m_width, x, y);
    } else {
      anchored(anchor, m_width, x, y);
      x += position[0];
      y += position[1];
    }
    add(name, textAt(measure, *element, x, y, sample));
  }

  // Every slot the player may own, bought ones too, and the buy button.
  void heroSlots(const cElement& hero) {
    const int anchor = static_cast<int>(hero.number("anchor").value_or(0));
    const auto start = hero.numbers("start_pos").value_or(std::vector<double>{0, 0});
    const auto delta = hero.numbers("icons_delta").value_or(std::vector<double>{0, 0});
    const int total = static_cast<int>(hero.number("slots_total").value_or(0));
    const cElement* slot = hero.child("slot");
    if (slot && start.size() == 2 && delta.size() == 2)
      for (int i = 0; i < total; ++i) {
        double x = start[0] + i * delta[0], y = start[1] + i * delta[1];
        anchored(anchor, m_width, x, y);
        if (const auto box = pictureAt(*slot, x, y)) add("hero slot " + std::to_string(i), *box);
      }
    button(hero.child("slot_additional"), "hero slot purchase");
  }

  const cDataSet& m_data;
  double m_width;
  std::vector<HudItem> m_items;
};

struct Screen {
  double width;
  View view;
  std::vector<HudItem> hud;  // in world units
};

void checkMission(const std::string& file, const cElement& mission, const std::vector<Screen>& screens,
                  const cDataSet& data, double cell, double tower_radius, cFindings& f) {
  const cElement* background = mission.child("background");
  if (!background) return;
  std::optional<Box> base;
  if (const cElement* box = background->at("base/box")) {
    const auto at = box->numbers("position");
    if (at && at->size() == 2) base = pictureAt(*box, (*at)[0], (*at)[1]);
  }
  // Buildable cells.
  const auto mask = data.bytes(background->get("mask"));
  const int columns = static_cast<int>(kMapWidth / cell), rows = static_cast<int>(kMapHeight / cell);
  if (mask && mask->size() == static_cast<std::size_t>(columns * rows))
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) {
        if ((*mask)[static_cast<std::size_t>(r * columns + c)] == 0) continue;
        const Box box{c * cell, r * cell, (c + 1) * cell, (r + 1) * cell};
        const std::string where = mission.path() + "/cell " + std::to_string(c) + "," + std::to_string(r);
        if (base && box.overlaps(*base)) f.error("C18", file, where, "a buildable cell on the base's picture");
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
      if (!p || p->size() != 2 || id >= kinds.size()) continue;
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
    walked.prepare();
    for (const Screen& s : screens) {
      const Box shown = s.view.shown(s.width);
      const auto& samples = walked.getSamples();
      const auto mouth = std::find_if(samples.begin(), samples.end(), [&](const Vector2& v) {
        return v.x >= shown.left && v.x <= shown.right && v.y >= shown.top && v.y <= shown.bottom;
      });
      if (mouth == samples.end()) continue;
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
  const double cell = worlds->at("cell") ? worlds->at("cell")->number("cell_size").value_or(0) : 0;
  if (cell <= 0) return;
  const double zoom_max = zoomMax(data);
  const cElement* towers = data.xml("game/towers.xml");
  const double tower_radius = towers ? towers->number("tower_max_test_radius").value_or(35) : 35;
  std::vector<Screen> screens;
  for (double width : kScreenWidths) {
    Screen s{width, View(width, zoom_max), {}};
    const cHud hud(data, width);
    for (const HudItem& item : hud.items()) s.hud.push_back({item.name, s.view.toWorld(item.box)});
    screens.push_back(std::move(s));
  }
  const cElement* list = worlds->child("worlds");
  for (const cElement* world : list ? list->children("world") : std::vector<const cElement*>()) {
    const std::string file = world->get("path");
    const cElement* root = data.xml(file);
    if (!root) continue;
    for (const cElement* mission : root->children("mission"))
      checkMission(file, *mission, screens, data, cell, tower_radius, findings);
  }
}

}  // namespace DataCheck
