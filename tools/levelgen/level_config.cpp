/*
 * Turns the text of the levels recipe and of the enemies document into one LevelConfig. readConfig
 * reads the enemies first into a map from unit tag to health and kind, then reads the levels
 * document: root attributes first, then one reader function per child element. Each reader starts
 * from its struct's defaults and overrides only the attributes that are present. A Reader bound to
 * the source name converts the attributes and throws cXmlError with file, line and tag on the
 * first bad value, so one fault ends the whole read. readWaves needs the enemies map to fill each
 * roster type's health and kind.
 */
#include "level_config.h"

#include <cmath>
#include <map>

#include "numbers.h"
#include "xml.h"

namespace LevelGen {

namespace {

using DataKit::cXmlElement;
using DataKit::cXmlError;

// Only spaces are stripped, not tabs; empty or all-space text gives "". Example: "  ab " has first
// 2 and last 3, so substr(2, 2) is "ab".
std::string trim(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Accepts 0 and positive whole values: 3 passes, 2.5 and -1 fail. These three predicates are the
// filters handed to Reader::numbers.
bool isWholeCoins(double value) { return value >= 0.0 && value == std::floor(value); }
bool isAboveZero(double value) { return value > 0.0; }
bool isZeroOrMore(double value) { return value >= 0.0; }

// Holds the source name by reference, so a Reader must not outlive that string; readConfig and
// readEnemies each build one over a string that lasts the whole call.
struct Reader {
  const std::string& source;

  // Being noreturn lets callers use a value right after a failed check with no else branch.
  // Message shape: "levels.xml:12: <world> needs 'file'".
  [[noreturn]] void fail(const cXmlElement& e, const std::string& what) const {
    throw cXmlError(source + ":" + std::to_string(e.line()) + ": <" + e.tag() + "> " + what);
  }

  // An absent attribute gives the fallback, but one that is present and does not parse throws
  // rather than falling back.
  double number(const cXmlElement& e, const std::string& name, double fallback) const {
    if (!e.has(name)) return fallback;
    const auto value = DataKit::parseNumber(e.get(name));
    if (!value) fail(e, "'" + name + "' is not a number");
    return *value;
  }

  int integer(const cXmlElement& e, const std::string& name, int fallback) const {
    // The cast truncates toward zero, so "2.9" reads as 2 and "-1.5" as -1.
    return static_cast<int>(number(e, name, fallback));
  }

  // Required attribute: a missing one throws, while one that is present but empty is returned as
  // "".
  std::string text(const cXmlElement& e, const std::string& name) const {
    if (!e.has(name)) fail(e, "needs '" + name + "'");
    return e.get(name);
  }

  std::uint32_t colour(const cXmlElement& e, const std::string& name, std::uint32_t fallback) const {
    if (!e.has(name)) return fallback;
    const auto value = DataKit::parseColour(e.get(name));
    if (!value) fail(e, "'" + name + "' is not a colour");
    return *value;
  }

  // When the attribute is absent, out is left untouched so the struct's default colours stay. Each
  // of the two comma-separated words is trimmed of spaces before it is parsed.
  void colourPair(const cXmlElement& e, const std::string& name, std::uint32_t out[2]) const {
    if (!e.has(name)) return;
    const std::vector<std::string> words = DataKit::splitWords(e.get(name), ',');
    if (words.size() != 2) fail(e, "'" + name + "' needs two colours");
    for (int i = 0; i < 2; ++i) {
      const auto value = DataKit::parseColour(trim(words[static_cast<std::size_t>(i)]));
      if (!value) fail(e, "'" + name + "' is not a colour pair");
      out[i] = *value;
    }
  }

  // "x y, x y, ..."
  std::vector<Vector2> points(const cXmlElement& e, const std::string& name) const {
    std::vector<Vector2> out;
    // Each comma-separated piece must parse to exactly two numbers: "1 2, 3 4" gives two points,
    // and "1 2 3" throws.
    for (const std::string& pair : DataKit::splitWords(e.get(name), ',')) {
      const auto values = DataKit::parseNumbers(pair);
      if (!values || values->size() != 2) fail(e, "'" + name + "' needs 'x y' pairs separated by commas");
      out.emplace_back(static_cast<Float>((*values)[0]), static_cast<Float>((*values)[1]));
    }
    return out;
  }

  Vector2 point(const cXmlElement& e, const std::string& name) const {
    const std::vector<Vector2> p = points(e, name);
    // Goes through points, so "1 2, 3 4" is rejected here because it holds two pairs.
    if (p.size() != 1) fail(e, "'" + name + "' needs one 'x y' pair");
    return p[0];
  }

  Box box(const cXmlElement& e, const std::string& name) const {
    // Required, and exactly four numbers, taken in the order left, top, right, bottom.
    const auto values = DataKit::parseNumbers(text(e, name));
    if (!values || values->size() != 4) fail(e, "'" + name + "' needs left top right bottom");
    return {(*values)[0], (*values)[1], (*values)[2], (*values)[3]};
  }

  // A list of numbers, each of which `valid` accepts; `what` says what a
  // rejected one is not. Empty when the attribute is absent.
  std::vector<double> numbers(const cXmlElement& e, const std::string& name, bool (*valid)(double),
                              const std::string& what) const {
    // An absent list stays empty, so the defaults for missions the list does not reach apply to
    // every mission.
    if (!e.has(name)) return {};
    const auto values = DataKit::parseNumbers(e.get(name));
    if (!values) fail(e, "'" + name + "' is not a list of numbers");
    // The first value the predicate rejects throws; nothing is clamped.
    for (double value : *values)
      if (!valid(value)) fail(e, "'" + name + "' holds a value that is not " + what);
    return *values;
  }

  std::vector<std::string> list(const cXmlElement& e, const std::string& name, char separator) const {
    std::vector<std::string> out;
    // Empty words are dropped and the rest are not trimmed, which is why readWorld trims the decor
    // names itself.
    for (const std::string& word : DataKit::splitWords(e.get(name), separator))
      if (!word.empty()) out.push_back(word);
    return out;
  }
};

Family readFamily(const Reader& r, const cXmlElement& e) {
  Family family;
  family.name = r.text(e, "name");
  family.base = r.point(e, "base");
  family.places = r.points(e, "places");
  for (const cXmlElement* p : e.children("path")) {
    FamilyPath path;
    path.id = r.integer(*p, "id", 0);
    path.points = r.points(*p, "points");
    // Every path needs three or more points; id falls back to 0 when absent.
    if (path.points.size() < 3) r.fail(*p, "needs at least 3 points");
    family.paths.push_back(path);
  }
  return family;
}

// Health and kind of every unit type of game/enemies.xml, by tag.
std::map<std::string, std::pair<double, int>> readEnemies(const std::string& text, const std::string& source) {
  const DataKit::XmlDocument document = DataKit::parseXml(text, source);
  const Reader r{source};
  std::map<std::string, std::pair<double, int>> out;
  const cXmlElement* units = document.root->child("units");
  // This error has no line number, since there is no element to name.
  if (!units) throw cXmlError(source + ": no <units>");
  // Each child of <units> is keyed by its tag, with health falling back to 1.0 and kind to 0. A
  // repeated tag overwrites the earlier entry.
  for (const cXmlElement* unit : units->children())
    out[unit->tag()] = {r.number(*unit, "health", 1.0), r.integer(*unit, "kind", 0)};
  return out;
}

WaveRules readWaves(const Reader& r, const cXmlElement& e, const std::map<std::string, std::pair<double, int>>& enemies,
                    const std::string& enemies_source) {
  WaveRules w;
  w.count = r.integer(e, "count", w.count);
  w.count_step = r.integer(e, "count_step", w.count_step);
  w.budget = r.number(e, "budget", w.budget);
  w.growth = r.number(e, "growth", w.growth);
  w.wave_growth = r.number(e, "wave_growth", w.wave_growth);
  w.main_share = r.number(e, "main_share", w.main_share);
  w.max_count = r.integer(e, "max_count", w.max_count);
  w.start = r.number(e, "start", w.start);
  w.support_lead = r.number(e, "support_lead", w.support_lead);
  w.boss_from = r.integer(e, "boss_from", w.boss_from);
  w.boss_gap = r.number(e, "boss_gap", w.boss_gap);
  w.boss_factor = r.number(e, "boss_factor", w.boss_factor);
  w.boss_factor_step = r.number(e, "boss_factor_step", w.boss_factor_step);
  // Copied as plain text, without reading it as a colour.
  w.boss_color = e.get("boss_color", w.boss_color);
  w.main_path = r.integer(e, "main_path", w.main_path);
  w.support_path = r.integer(e, "support_path", w.support_path);
  w.air_path = r.integer(e, "air_path", w.air_path);
  for (const cXmlElement* t : e.children("type")) {
    EnemyType type;
    type.name = r.text(*t, "name");
    type.id = r.integer(*t, "id", 0);
    type.unlock = r.integer(*t, "unlock", 0);
    type.delta = r.number(*t, "delta", 1.0);
    const auto found = enemies.find(type.name);
    // fail never returns, so found is a real entry past this point and the lookups below are
    // valid.
    if (found == enemies.end()) r.fail(*t, "names '" + type.name + "', which " + enemies_source + " lacks");
    type.health = found->second.first;
    type.kind = found->second.second;
    // An enemy whose health in the enemies file is 0 or below, for example health="0", cannot join
    // the roster.
    if (type.health <= 0.0) r.fail(*t, "has no health in " + enemies_source);
    // Unlocks must not decrease, though equal ones may repeat: 0, 0, 2 passes, while 0, 2, 1 fails
    // on the third type.
    if (!w.roster.empty() && type.unlock < w.roster.back().unlock) r.fail(*t, "is out of unlock order");
    w.roster.push_back(type);
  }
  if (w.roster.empty()) r.fail(e, "needs <type> children");
  // The boss names are split on spaces; without a <boss> child the list stays empty.
  if (const cXmlElement* boss = e.child("boss")) w.boss_names = r.list(*boss, "names", ' ');
  return w;
}

MaskRules readMask(const Reader& r, const cXmlElement& e) {
  MaskRules m;
  m.road = r.number(e, "road", m.road);
  m.base = r.number(e, "base", m.base);
  m.place = r.number(e, "place", m.place);
  m.decor_clearance = r.number(e, "decor_clearance", m.decor_clearance);
  // Each word is parsed and truncated to int, so "3.9" becomes row 3.
  for (const std::string& row : r.list(e, "rows", ' ')) {
    const auto value = DataKit::parseNumber(row);
    if (!value) r.fail(e, "'rows' needs numbers");
    m.rows.push_back(static_cast<int>(*value));
  }
  for (const Vector2& cell : r.points(e, "cells"))
    m.cells.emplace_back(static_cast<int>(cell.x), static_cast<int>(cell.y));
  for (const std::string& width : r.list(e, "screens", ' ')) {
    const auto value = DataKit::parseNumber(width);
    // Rejects zero and negative widths as well as words that do not parse.
    if (!value || *value <= 0.0) r.fail(e, "'screens' needs positive widths");
    m.screens.push_back(*value);
  }
  m.zoom_max = r.number(e, "zoom_max", m.zoom_max);
  for (const cXmlElement* h : e.children("hud")) m.hud.push_back({r.point(*h, "at"), r.box(*h, "box")});
  // Without 'edge' the box stays all zeros.
  if (e.has("edge")) m.edge = r.box(e, "edge");
  return m;
}

BaseLook readBase(const Reader& r, const cXmlElement& e) {
  BaseLook b;
  b.count = r.integer(e, "count", b.count);
  b.timeout = r.number(e, "timeout", b.timeout);
  // box, ruins and overlay are required, and runLevels uses box to size the base's picture.
  b.box = r.text(e, "box");
  b.box_fps = r.number(e, "box_fps", b.box_fps);
  b.ruins = r.text(e, "ruins");
  b.overlay = r.text(e, "overlay");
  b.explosion = r.point(e, "explosion");
  return b;
}

WorldConfig readWorld(const Reader& r, const cXmlElement& e) {
  WorldConfig w;
  w.index = r.integer(e, "index", 0);
  w.file = r.text(e, "file");
  w.maps = r.text(e, "maps");
  // Optional, read as plain text.
  w.sound = e.get("sound");
  w.lives = r.integer(e, "lives", w.lives);
  w.money_start = r.integer(e, "money_start", w.money_start);
  w.money_step = r.integer(e, "money_step", w.money_step);
  w.stars = r.integer(e, "stars", w.stars);
  // The predicate only lets whole values through, so the cast to int loses nothing.
  for (double coins : r.numbers(e, "money_early", isWholeCoins, "a whole number of coins"))
    w.money_early.push_back(static_cast<int>(coins));
  w.strength = r.numbers(e, "strength", isAboveZero, "a factor above 0");
  w.wave_growth = r.numbers(e, "wave_growth", isZeroOrMore, "a growth of 0 or more");
  w.boss_strength = r.numbers(e, "boss_strength", isAboveZero, "a factor above 0");
  w.family_offset = r.integer(e, "family_offset", 0);
  // Any value other than 0 turns mirroring on.
  w.mirrored = r.integer(e, "mirrored", 0) != 0;
  r.colourPair(e, "ground", w.ground);
  r.colourPair(e, "ground_fine", w.ground_fine);
  w.road = r.colour(e, "road", w.road);
  w.road_edge = r.colour(e, "road_edge", w.road_edge);
  for (const std::string& name : r.list(e, "decor", ',')) w.decor.push_back(trim(name));
  w.decor_count = r.integer(e, "decor_count", w.decor_count);
  for (const cXmlElement* p : e.children("proto")) w.protos.push_back({r.text(*p, "sprite"), r.number(*p, "fps", 6.0)});
  // These checks run after the whole element has been read: decor needs at least one name and
  // there must be exactly two <proto> children.
  if (w.decor.empty()) r.fail(e, "needs 'decor'");
  if (w.protos.size() != 2) r.fail(e, "needs two <proto> children");
  return w;
}

}  // namespace

LevelConfig readConfig(const std::string& levels_text, const std::string& levels_source,
                       const std::string& enemies_text, const std::string& enemies_source) {
  // Read first because readWaves fills every roster type from this map.
  const auto enemies = readEnemies(enemies_text, enemies_source);
  const DataKit::XmlDocument document = DataKit::parseXml(levels_text, levels_source);
  const Reader r{levels_source};
  const cXmlElement& root = *document.root;
  LevelConfig c;
  c.width = r.integer(root, "width", c.width);
  c.height = r.integer(root, "height", c.height);
  c.cell_size = r.integer(root, "cell_size", c.cell_size);
  c.missions = r.integer(root, "missions", c.missions);
  // A negative value wraps when converted to unsigned: -1 becomes the largest unsigned value.
  c.seed_step = static_cast<unsigned>(r.integer(root, "seed_step", static_cast<int>(c.seed_step)));
  c.seed_add = static_cast<unsigned>(r.integer(root, "seed_add", static_cast<int>(c.seed_add)));
  // Checked only after all three values are read, so a missing attribute keeps its positive
  // default.
  if (c.cell_size <= 0 || c.width <= 0 || c.height <= 0) r.fail(root, "needs a positive size and cell size");
  if (const cXmlElement* families = root.child("families"))
    for (const cXmlElement* f : families->children("family")) c.families.push_back(readFamily(r, *f));
  // Fails both when <families> is missing and when it holds no <family>.
  if (c.families.empty()) r.fail(root, "needs <families>");
  const cXmlElement* waves = root.child("waves");
  if (!waves) r.fail(root, "needs <waves>");
  c.waves = readWaves(r, *waves, enemies, enemies_source);
  if (const cXmlElement* mask = root.child("mask")) c.mask = readMask(r, *mask);
  const cXmlElement* base = root.child("base");
  if (!base) r.fail(root, "needs <base>");
  c.base = readBase(r, *base);
  for (const cXmlElement* w : root.children("world")) c.worlds.push_back(readWorld(r, *w));
  if (c.worlds.empty()) r.fail(root, "needs <world>");
  return c;
}

}  // namespace LevelGen
