/*
 * Runs the level tool once: reads the recipe, the enemies and the sprite list, then for each world
 * plans each mission in turn and writes its map picture and mask. Once a world's missions are
 * done, it writes that world's file from all their plans, and it writes the manifest last. Any
 * std::exception from reading, painting or writing becomes the error text and a false result.
 */
#include "level_run.h"

#include <stdexcept>
#include <vector>

#include "files.h"
#include "level_config.h"
#include "map_painter.h"
#include "mission_plan.h"
#include "painter.h"
#include "sprite_list.h"
#include "world_writer.h"
#include "xml.h"

namespace LevelGen {

bool runLevels(const LevelRun& run, std::string& error) {
  try {
    LevelConfig config =
        readConfig(DataKit::readFile(run.levels), run.levels, DataKit::readFile(run.enemies), run.enemies);
    // The sprites are read before the world loop because base_box and writeWorld both need them.
    // For a hotspot of (40, 60) on an 80 by 100 box, base_box is (-40, -60, 40, 40). If the box
    // sprite is absent, base_box stays all zeros.
    const DataKit::cSpriteList sprites = DataKit::cSpriteList::fromXml(DataKit::readFile(run.sprites), run.sprites);
    // Nothing stands on the base's picture: the box sprite gives its size.
    if (const DataKit::SpriteInfo* box = sprites.find(config.base.box))
      config.mask.base_box = {-box->hotspot_x, -box->hotspot_y, box->w - box->hotspot_x, box->h - box->hotspot_y};
    ArtGen::cPainter painter(run.font_dir);
    painter.loadDefs(run.art);
    DataKit::cOutputs outputs(run.out);
    for (const WorldConfig& world : config.worlds) {
      std::vector<MissionPlan> plans;
      for (int mission = 0; mission < config.missions; ++mission) {
        // Plans are kept in mission order, so writeWorld receives them with index equal to
        // mission.
        plans.push_back(planMission(config, world, mission));
        const MissionPlan& plan = plans.back();
        outputs.write(plan.mapName(world) + ".png", paintMap(config, world, plan, painter));
        outputs.write(plan.mapName(world) + ".mask", std::string(plan.mask.begin(), plan.mask.end()));
      }
      outputs.write(world.file, writeWorld(config, world, plans, sprites));
    }
    // Written after every file, so the manifest covers all of them.
    outputs.writeManifest(run.manifest);
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

}  // namespace LevelGen
