// C1, C3, C5, C6: the enemies, their bullets, marks and the game sounds
// agree by name across files.
#include <algorithm>
#include <cstdio>

#include "checks.h"

namespace DataCheck {

namespace {

// Nine tags. Their position is the enemy id 0..8 that contain_id uses, and that wave entries use
// in the world checks.
const std::vector<std::string> kUnitTags = {"soldier",       "truck",   "car",     "tank_light", "tank_heavy",
                                            "troop_carrier", "fighter", "airship", "bomber"};

// The sounds the code plays by name.
const std::vector<std::string> kCodeSounds = {"build_tower",
                                              "upgrade_tower",
                                              "sell_tower",
                                              "repair_tower",
                                              "explode_tower",
                                              "ready_to_upgrade",
                                              "lost_life",
                                              "game_over",
                                              "mission_completed",
                                              "wave_boss_notification",
                                              "wave_start_aircraft",
                                              "fire_unit_tank_hit",
                                              "explode_unit_soldier",
                                              "explode_unit_soldier_bonus",
                                              "explode_unit_ground",
                                              "explode_unit_truck_bonus",
                                              "explode_unit_air",
                                              "unit_soldier_step",
                                              "unit_tank_light_engine",
                                              "unit_tank_heavy_engine",
                                              "unit_machine_engine_1",
                                              "unit_machine_engine_2",
                                              "unit_aircraft_engine",
                                              "next_mission_count_effect",
                                              "next_mission_final_effect"};

// Every known tag needs an entry with a base strip that has a rect. A troop carrier must name a
// valid type to carry. A second pass then flags any tag that is not known.
void checkEnemies(const cDataSet& data, cFindings& f) {
  const std::string file = "game/enemies.xml";
  const cElement* root = data.xml(file);
  if (!root) return;
  const cElement* units = root->child("units");
  if (!units) {
    f.error("C1", file, "", "has no units");
    return;
  }
  for (const std::string& tag : kUnitTags) {
    const cElement* unit = units->child(tag);
    if (!unit) {
      f.error("C1", file, "units", "the unit " + tag + " is missing");
      continue;
    }
    const cElement* base = unit->child("base");
    if (!base || !base->has("rect")) f.error("C1", file, unit->path(), "needs a base strip with a rect");
    if (const cElement* carrier = unit->child("troop_carrier")) {
      // number yields nothing for an absent or non-numeric attribute, and that fails the check
      // too.
      const auto id = carrier->number("contain_id");
      if (!id || *id < 0 || *id > 8) f.error("C1", file, carrier->path(), "contain_id must be an enemy type 0..8");
    }
  }
  for (const auto& unit : units->children())
    if (std::find(kUnitTags.begin(), kUnitTags.end(), unit->tag()) == kUnitTags.end())
      f.error("C1", file, unit->path(), "is not one of the nine unit types");
}

// Every bullet a gun or cannon names exists, and flies at every level it
// can be fired at (enemies fire level 0, towers levels 0..2 taken modulo
// the count).
void checkBullets(const cDataSet& data, cFindings& f) {
  // speed may list several values, and every one must be above 0. For example, "5 0 7" fails on
  // the 0. A missing or unreadable speed also fails.
  const cElement* bullets = data.xml("game/bullets.xml");
  if (!bullets) return;
  for (const auto& bullet : bullets->children()) {
    const auto speed = bullet->numbers("speed");
    // flies starts as the presence of a speed and is cleared by any value not above 0.
    bool flies = speed.has_value();
    if (speed)
      for (double v : *speed) flies = flies && v > 0;
    if (!flies) f.error("C3", "game/bullets.xml", bullet->path(), "speed \"" + bullet->get("speed") + "\" must be > 0");
  }
  // Each element in either file is visited, whatever its tag. Any element with a bullet_name
  // attribute must name a child of the bullets root.
  for (const char* file : {"game/enemies.xml", "game/towers.xml"}) {
    const cElement* root = data.xml(file);
    if (!root) continue;
    root->walk([&](const cElement& e) {
      if (!e.has("bullet_name")) return;
      if (!bullets->child(e.get("bullet_name")))
        f.error("C3", file, e.path(), "bullet_name \"" + e.get("bullet_name") + "\" is not in game/bullets.xml");
    });
  }
}

// Checks that the sound names are unique and that each sound and each variant has a file. Every
// name the game or a bullet plays must exist, and each looping sound must be allowed at least one
// instance.
void checkSounds(const cDataSet& data, cFindings& f) {
  const std::string file = "game/soundmanager.xml";
  const cElement* root = data.xml(file);
  const cElement* sounds = root ? root->child("sounds") : nullptr;
  if (!sounds) {
    if (root) f.error("C5", file, "", "has no sounds");
    return;
  }
  // When a name is repeated, the first entry is kept in by_name and the repeat is reported.
  std::map<std::string, const cElement*> by_name;
  for (const auto& sound : sounds->children()) {
    const std::string name = sound->get("name");
    if (!by_name.emplace(name, sound.get()).second) f.error("C5", file, sound->path(), "\"" + name + "\" twice");
    if (sound->get("filename").empty()) f.error("C5", file, sound->path(), "needs its own filename");
    for (const auto& variant : sound->children())
      if (variant->get("filename").empty()) f.error("C5", file, variant->path(), "a variant without a file is silent");
  }
  // Each wanted sound carries who plays it, so the error can name the game or the bullet.
  std::vector<std::pair<std::string, std::string>> wanted;  // name, who wants it
  for (const std::string& name : kCodeSounds) wanted.emplace_back(name, "the game");
  // A bullet's sound may give name and name_fast. An empty one wants nothing.
  if (const cElement* bullets = data.xml("game/bullets.xml"))
    for (const auto& bullet : bullets->children())
      if (const cElement* sound = bullet->child("sound"))
        for (const char* attribute : {"name", "name_fast"})
          if (!sound->get(attribute).empty()) wanted.emplace_back(sound->get(attribute), "bullet " + bullet->tag());
  for (const auto& [name, who] : wanted)
    if (!by_name.count(name)) f.error("C5", file, "sounds", "\"" + name + "\" (played by " + who + ") is missing");
  // A looping sound without max_count counts as 0 and is reported. A looping sound that is absent
  // is skipped here, because the wanted pass has already reported it.
  for (const std::string& name : loopingSoundNames()) {
    const auto it = by_name.find(name);
    if (it != by_name.end() && it->second->number("max_count").value_or(0) < 1)
      f.error("C5", file, it->second->path(), "\"" + name + "\" plays looping: max_count must be 1 or more");
  }
}

// An empty track_name or wreck_name is allowed. A given one must name a child of the marks file.
void checkMarks(const cDataSet& data, cFindings& f) {
  const cElement* enemies = data.xml("game/enemies.xml");
  const cElement* marks = data.xml("game/dissolvings.xml");
  if (!enemies || !marks) return;
  const cElement* units = enemies->child("units");
  if (!units) return;
  for (const auto& unit : units->children())
    for (const char* attribute : {"track_name", "wreck_name"}) {
      const std::string name = unit->get(attribute);
      if (!name.empty() && !marks->child(name))
        f.error("C6", "game/enemies.xml", unit->path(),
                std::string(attribute) + " \"" + name + "\" is not in game/dissolvings.xml");
    }
}

}  // namespace

// Built once on first call and returned by reference. Every name here is also in kCodeSounds, so
// checkSounds also reports any that is missing.
const std::vector<std::string>& loopingSoundNames() {
  static const std::vector<std::string> names = {"unit_soldier_step",      "unit_machine_engine_1",
                                                 "unit_machine_engine_2",  "unit_tank_light_engine",
                                                 "unit_tank_heavy_engine", "unit_aircraft_engine"};
  return names;
}

// Joins the values with single spaces in %g form. For example, {1024, 1.5} gives "1024 1.5", and
// an empty list gives "".
std::string describe(const std::vector<double>& values) {
  std::string out;
  for (double v : values) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    out += (out.empty() ? "" : " ") + std::string(buffer);
  }
  return out;
}

// The four checks are independent. Each one skips a file that is absent.
void checkUnits(const cDataSet& data, cFindings& findings) {
  checkEnemies(data, findings);
  checkBullets(data, findings);
  checkSounds(data, findings);
  checkMarks(data, findings);
}

}  // namespace DataCheck
