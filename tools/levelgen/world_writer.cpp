/*
 * writeWorld builds the world's XML as a tree of elements: a root, then for each plan a mission
 * with money, lives and star thresholds, its background (mask, picture, places, paths, object
 * protos, objects, base) and its waves. Indentation is made by hand. child inserts a raw newline
 * and indent before each new element, and close adds one before the parent's end tag, so each
 * close must be given the parent's own depth. Every sprite is looked up by name, and a missing one
 * throws runtime_error and stops the whole document.
 */
#include "world_writer.h"

#include <cmath>
#include <stdexcept>

#include "numbers.h"
#include "sprite_list.h"
#include "xml.h"

namespace LevelGen {

namespace {

using DataKit::cXmlElement;
using DataKit::formatNumber;

std::string number(double value) {
  // Factors such as 2 + 0.1 x 11 are written as people write them.
  return formatNumber(std::round(value * 1e6) / 1e6);
}

std::string pair(double x, double y) { return number(x) + " " + number(y); }

std::string pair(const Vector2& v) { return pair(v.x, v.y); }

// Appends a child on a line of its own, indented by depth.
cXmlElement& child(cXmlElement& parent, const std::string& tag, int depth) {
  DataKit::XmlNode indent;
  // Depth 3 gives a newline and six spaces.
  indent.raw = "\n" + std::string(static_cast<std::size_t>(depth) * 2, ' ');
  parent.nodes().push_back(std::move(indent));
  return parent.append(tag);
}

// Closes a parent's children with its own indentation.
void close(cXmlElement& parent, int depth) {
  DataKit::XmlNode indent;
  indent.raw = "\n" + std::string(static_cast<std::size_t>(depth) * 2, ' ');
  parent.nodes().push_back(std::move(indent));
}

const DataKit::SpriteInfo& sprite(const DataKit::cSpriteList& sprites, const std::string& name) {
  const DataKit::SpriteInfo* info = sprites.find(name);
  if (!info) throw std::runtime_error("the sprite list has no '" + name + "'");
  return *info;
}

// Sprites with more than one frame get frames, and fps only when it is positive.
void setSprite(cXmlElement& e, const DataKit::cSpriteList& sprites, const std::string& name, double fps = 0.0) {
  const DataKit::SpriteInfo& s = sprite(sprites, name);
  e.set("texture", s.texture);
  e.set("rect", std::to_string(s.x) + " " + std::to_string(s.y) + " " + std::to_string(s.w) + " " + std::to_string(s.h));
  e.set("hotspot", pair(s.hotspot_x, s.hotspot_y));
  if (s.frames > 1) {
    e.set("frames", std::to_string(s.frames));
    if (fps > 0.0) e.set("fps", number(fps));
  }
}

void writeBase(cXmlElement& background, const LevelConfig& config, const MissionPlan& plan,
               const DataKit::cSpriteList& sprites, int depth) {
  const BaseLook& look = config.base;
  cXmlElement& base = child(background, "base", depth);
  base.set("count", std::to_string(look.count));
  base.set("timeout", number(look.timeout));
  cXmlElement& box = child(base, "box", depth + 1);
  setSprite(box, sprites, look.box, look.box_fps);
  box.set("position", pair(plan.base));
  cXmlElement& ruins = child(base, "ruins", depth + 1);
  setSprite(ruins, sprites, look.ruins);
  ruins.set("position", pair(plan.base));
  // The flash covers the Beacon's picture: its hotspot is 0 0, so it sits
  // at the Beacon's top-left corner.
  const DataKit::SpriteInfo& beacon = sprite(sprites, look.box);
  cXmlElement& overlay = child(base, "overlay", depth + 1);
  setSprite(overlay, sprites, look.overlay);
  // Base at 500 300 with a Beacon hotspot of 40 60 puts the overlay at 460 240.
  overlay.set("position", pair(plan.base.x - beacon.hotspot_x, plan.base.y - beacon.hotspot_y));
  close(base, depth);
}

void writeBackground(cXmlElement& mission, const LevelConfig& config, const WorldConfig& world,
                     const MissionPlan& plan, const DataKit::cSpriteList& sprites) {
  cXmlElement& background = child(mission, "background", 2);
  // The mask and the picture share the mapName stem, so they match the files written for the same
  // plan.
  background.set("mask", plan.mapName(world) + ".mask");
  background.set("box_exploding_pos", pair(plan.base + config.base.explosion));
  cXmlElement& picture = child(background, "background", 3);
  picture.set("texture", plan.mapName(world) + ".png");
  picture.set("rect", "0 0 " + std::to_string(config.width) + " " + std::to_string(config.height));
  picture.set("hotspot", "0 0");

  cXmlElement& places = child(background, "extra_tower_places", 3);
  for (const Vector2& p : plan.places) child(places, "place", 4).set("position", pair(p));
  close(places, 3);

  cXmlElement& pathes = child(background, "pathes", 3);
  for (const PlannedPath& path : plan.paths) {
    cXmlElement& e = child(pathes, "path", 4);
    e.set("id", std::to_string(path.id));
    // The written points, not the samples, go into the file; the game samples them again itself.
    for (const Vector2& p : path.points) child(e, "p", 5).set("point", pair(p));
    close(e, 4);
  }
  close(pathes, 3);

  cXmlElement& protos = child(background, "objectslist", 3);
  for (const Proto& proto : world.protos) {
    cXmlElement& e = child(protos, "proto", 4);
    setSprite(e, sprites, proto.sprite, proto.fps);
  }
  close(protos, 3);
  cXmlElement& objects = child(background, "objects", 3);
  for (const PlacedObject& o : plan.objects) {
    cXmlElement& e = child(objects, "o", 4);
    // id is the proto's index in objectslist, which is written in the same world.protos order.
    e.set("id", std::to_string(o.proto));
    e.set("position", pair(o.at));
  }
  close(objects, 3);
  writeBase(background, config, plan, sprites, 3);
  close(background, 2);
}

void writeWaves(cXmlElement& mission, const MissionPlan& plan) {
  cXmlElement& waves = child(mission, "waves", 2);
  for (const Wave& wave : plan.waves) {
    cXmlElement& w = child(waves, "wave", 3);
    cXmlElement& enemies = child(w, "enemies", 4);
    for (const WaveEntry& entry : wave) {
      cXmlElement& e = child(enemies, "e", 5);
      e.set("enemy_id", std::to_string(entry.enemy_id));
      e.set("count", std::to_string(entry.count));
      e.set("path_id", std::to_string(entry.path_id));
      e.set("start_time", number(entry.start_time));
      e.set("delta_time", number(entry.delta_time));
      if (entry.boss) e.set("boss", "1");
      // Exact comparison: a strength of exactly 1.0 leaves the factor at 1.0, so the attribute is
      // left out.
      if (entry.boss || entry.factor_health != 1.0) e.set("factor_health", number(entry.factor_health));
      if (entry.boss) e.set("color", entry.color);
    }
    close(enemies, 4);
    close(w, 3);
  }
  close(waves, 2);
}

}  // namespace

std::string writeWorld(const LevelConfig& config, const WorldConfig& world, const std::vector<MissionPlan>& plans,
                       const DataKit::cSpriteList& sprites) {
  DataKit::XmlDocument document;
  document.prolog =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!-- Made by the level tool from data/levels/levels.xml. -->\n";
  document.root = std::make_unique<cXmlElement>("world");
  cXmlElement& root = *document.root;
  root.set("missions_to_open_next_world", "-1");
  if (!world.sound.empty()) root.set("sound", world.sound);
  for (const MissionPlan& plan : plans) {
    cXmlElement& mission = child(root, "mission", 1);
    mission.set("money_start", std::to_string(plan.money_start));
    mission.set("lives", std::to_string(plan.lives));
    // The three star thresholds, grade 4 first.
    mission.set("money_finish", std::to_string(plan.stars[0]) + " " + std::to_string(plan.stars[1]) + " " +
                                    std::to_string(plan.stars[2]));
    writeBackground(mission, config, world, plan, sprites);
    writeWaves(mission, plan);
    close(mission, 1);
  }
  // Puts the root's end tag at column 0; the epilog ends the file with a newline.
  close(root, 0);
  document.epilog = "\n";
  return DataKit::writeXml(document);
}

}  // namespace LevelGen
