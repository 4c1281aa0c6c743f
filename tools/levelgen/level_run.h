#pragma once
// One run of the level tool: for every world of the recipe, its missions'
// maps (game/maps/wW_mMM.png), masks (.mask, one byte a cell, 0 blocked)
// and the world file, written below the stage and listed in the manifest.
#include <string>

namespace LevelGen {

struct LevelRun {
  std::string levels;    // data/levels/levels.xml
  std::string enemies;   // game/enemies.xml as written in data/layouts
  std::string art;       // data/art: the drawings of the ground pieces
  std::string font_dir;  // for the art library's text (unused by the maps)
  std::string sprites;   // gen/sprites.xml
  std::string out;       // stage folder
  std::string manifest;  // list of the staged files
};

// False with a message naming the file on the first error.
bool runLevels(const LevelRun& run, std::string& error);

}  // namespace LevelGen
