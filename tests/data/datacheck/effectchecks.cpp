// C4, C15: every effect the code or the data names is listed, and the
// effects that hold a wave, a fireball or a dying unit end by themselves.
#include "checks.h"
#include "platform/particles/pyro.h"
#include "platform/particles/pyro_semantics.h"

namespace DataCheck {

namespace {

// The list every effect name is checked against; checkEffects reads it with data.xml and returns
// at once when it does not load, so no C4 or C15 finding is made then.
const std::string kList = "particles/particles.xml";

// Effect names the game plays by itself, not through a data attribute; each one that is not listed
// is a C4 error with an empty element path.
const std::vector<std::string> kCodeEffects = {"weather_world_0",
                                               "weather_world_1",
                                               "box_exploding",
                                               "hit_soldier",
                                               "hit_ground",
                                               "hit_air",
                                               "parts_soldier",
                                               "parts_truck",
                                               "parts_car",
                                               "parts_tank_light",
                                               "parts_tank_heavy",
                                               "parts_troopcarrier",
                                               "parts_fighter",
                                               "parts_airship",
                                               "parts_bomber",
                                               "exploding_soldier",
                                               "exploding_technics_1",
                                               "exploding_technics_2",
                                               "enemy_in_fire",
                                               "hit_tower",
                                               "explode_tower",
                                               "next_mission_count_effect",
                                               "main_menu_sparkles",
                                               "main_menu_back_sparkles",
                                               "main_menu_explosions",
                                               "main_menu_fire_1",
                                               "main_menu_fire_2",
                                               "main_menu_flare",
                                               "mission_selector_expl",
                                               "next_mission_marker"};

// Spawned on the battlefield: a wave waits for them, so they must end.
const std::vector<std::string> kSpawnedInBattle = {
    "box_exploding",    "hit_soldier",        "hit_ground",    "hit_air",       "hit_tower",
    "explode_tower",    "parts_soldier",      "parts_truck",   "parts_car",     "parts_tank_light",
    "parts_tank_heavy", "parts_troopcarrier", "parts_fighter", "parts_airship", "parts_bomber"};
// A dying unit stays until these are over.
const std::vector<std::string> kDeathEffects = {"exploding_soldier", "exploding_technics_1", "exploding_technics_2"};

// One place in the data that names an effect: the data file, the element path inside it, and the
// name taken from the attribute.
struct Use {
  std::string file;
  std::string path;
  std::string name;
};

// Gathers each non-empty effect attribute from every data file: "name" on particle, smoke and
// fireball elements, "effect" on a level directly under burn or burn_box, both fire names on a
// gun, and stars and icons only on particles elements of shop/shop.xml. A name used in many places
// gives many Uses.
std::vector<Use> dataEffects(const cDataSet& data) {
  std::vector<Use> uses;
  data.walkAll([&](const std::string& name, const cElement& e) {
    auto add = [&](const char* attribute) {
      if (!e.get(attribute).empty()) uses.push_back({name, e.path(), e.get(attribute)});
    };
    // The root element has no parent, so its parent tag is empty and matches neither burn nor
    // burn_box.
    const std::string parent = e.parent() ? e.parent()->tag() : std::string();
    if (e.tag() == "particle" || e.tag() == "smoke" || e.tag() == "fireball") add("name");
    if (e.tag() == "level" && (parent == "burn" || parent == "burn_box")) add("effect");
    if (e.tag() == "gun") {
      add("fire_name");
      add("fire_name2");
    }
    if (e.tag() == "particles" && name == "shop/shop.xml") {
      add("stars");
      add("icons");
    }
  });
  return uses;
}

// The run time of the file's first emitter (0: emits for ever); nothing
// when the file does not read.
std::optional<float> runTime(const cDataSet& data, const std::string& file) {
  const auto bytes = data.bytes(file);
  // A file the data set cannot give yields nothing, so mustEnd then skips the emission test.
  if (!bytes) return std::nullopt;
  try {
    // The reader throws on a bad file; the catch below turns any std::exception into nothing, the
    // same as a missing file.
    const auto content = PyroParticles::readEffectFile(bytes->data(), bytes->size());
    if (content.emitters.empty()) return std::nullopt;
    // Only the first emitter's run time is read, converted from its raw value; the other emitters
    // are not looked at.
    return PyroParticles::rawToFloat(content.emitters.front().values[PyroParticles::kEmitterRunTime]);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

void checkEffects(const cDataSet& data, cFindings& f) {
  const cElement* list = data.xml(kList);
  if (!list) return;
  // Listed name to its effect element. emplace keeps the first element with a name; a later one
  // with the same name is reported as listed twice and not stored.
  std::map<std::string, const cElement*> effects;
  const cElement* listed = list->child("particles");
  // Without a particles child the loop runs over an empty vector, so then every effect the code or
  // data names is reported as not listed.
  for (const cElement* effect : listed ? listed->children("effect") : std::vector<const cElement*>())
    if (!effects.emplace(effect->get("name"), effect).second)
      f.error("C4", kList, effect->path(), "\"" + effect->get("name") + "\" is listed twice");
  for (const std::string& name : kCodeEffects)
    if (!effects.count(name)) f.error("C4", kList, "", "\"" + name + "\" (played by the game) is not listed");
  // Gathered once; the C4 test and both C15 loops below reuse it.
  const std::vector<Use> uses = dataEffects(data);
  for (const Use& use : uses)
    if (!effects.count(use.name)) f.error("C4", use.file, use.path, "the effect \"" + use.name + "\" is not listed");

  // Unlisted names return early, as C4 has already reported them. A missing loop attribute, or one
  // that is not exactly one number, counts as 1 and passes; loop="0" or loop="2" is an error.
  auto mustEnd = [&](const std::string& name, const std::string& why) {
    const auto it = effects.find(name);
    if (it == effects.end()) return;
    if (it->second->number("loop").value_or(1) != 1)
      f.error("C15", kList, it->second->path(), "\"" + name + "\" " + why + ": it must play one run (loop 1)");
    // A run time of 0 or less is an error, since 0 means the emitter emits for ever; an unreadable
    // file gives no C15 finding here.
    const auto run = runTime(data, it->second->get("filename"));
    if (run && *run <= 0.0f)
      f.error("C15", it->second->get("filename"), "", "\"" + name + "\" " + why + ": its emission must stop by itself");
  };
  for (const std::string& name : kSpawnedInBattle) mustEnd(name, "holds the wave while it plays");
  for (const std::string& name : kDeathEffects) mustEnd(name, "holds a dying unit");
  // Every effect named anywhere in game/bullets.xml, whatever attribute named it.
  for (const Use& use : uses)
    if (use.file == "game/bullets.xml") mustEnd(use.name, "holds its fireball");
  // Units' effects get only the loop test, not the run-time test, and exhaust_smoke is exempt; an
  // effect named several times in enemies.xml is reported once per use.
  for (const Use& use : uses) {
    if (use.file != "game/enemies.xml") continue;
    const auto it = effects.find(use.name);
    if (it != effects.end() && use.name != "exhaust_smoke" && it->second->number("loop").value_or(1) != 1)
      f.error("C15", kList, it->second->path(), "only exhaust_smoke may be endless among the units' effects");
  }
}

}  // namespace DataCheck
