#pragma once
// The level tool's recipe, read from data/levels/levels.xml: the map
// families (roads, air lane, base, extra places), the wave rules, the mask
// rules, the base's look and, per world, its file, money, stars and look.
// The enemy types' health and kind come from game/enemies.xml, so the waves
// follow the enemies as they are tuned.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "math/vector2.h"

namespace LevelGen {

struct FamilyPath {
  int id = 0;
  std::vector<Vector2> points;
};

struct Family {
  std::string name;
  Vector2 base;
  std::vector<Vector2> places;
  std::vector<FamilyPath> paths;
};

struct EnemyType {
  std::string name;
  int id = 0;
  int kind = 0;
  double health = 1.0;
  int unlock = 0;
  double delta = 1.0;
};

struct WaveRules {
  int count = 5;
  int count_step = 4;
  double budget = 200.0;
  double growth = 1.1;
  double wave_growth = 0.35;
  double main_share = 0.65;
  int max_count = 40;
  double start = 2.0;
  double support_lead = 0.5;
  int boss_from = 2;
  double boss_gap = 3.0;
  double boss_factor = 2.0;
  double boss_factor_step = 0.1;
  std::string boss_color = "ffffc0c0";
  int main_path = 0;
  int support_path = 1;
  int air_path = 9;
  // In unlock order.
  std::vector<EnemyType> roster;
  // The boss is the first of these that is unlocked.
  std::vector<std::string> boss_names;
};

// A rectangle in pixels: left, top, right, bottom.
struct Box {
  double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
  bool overlaps(const Box& b) const { return left < b.right && b.left < right && top < b.bottom && b.top < bottom; }
};

// A HUD item's rectangle on the screen, offset from a point given as shares
// of the screen's size ("1 1": the bottom-right corner).
struct HudBox {
  Vector2 at;
  Box box;
};

struct MaskRules {
  double road = 52.0;
  double base = 80.0;
  double place = 64.0;
  double decor_clearance = 90.0;
  std::vector<int> rows;
  std::vector<std::pair<int, int>> cells;
  // The screens the game is laid out for (widths at the map's height), the
  // camera's largest zoom, and what the HUD covers on them.
  std::vector<double> screens;
  double zoom_max = 1.0;
  std::vector<HudBox> hud;
  // How near each edge of those screens a tower's point may stand (left,
  // top, right, bottom, in screen pixels): inside it the tower is whole and
  // the panel over a selected tower keeps its buttons around it.
  Box edge;
  // The base's picture around the base point (from the box sprite).
  Box base_box;
};

struct BaseLook {
  int count = 2;
  double timeout = 0.15;
  std::string box;
  double box_fps = 6.0;
  std::string ruins;
  std::string overlay;
  Vector2 explosion;
};

struct Proto {
  std::string sprite;
  double fps = 6.0;
};

struct WorldConfig {
  int index = 0;
  std::string file;
  std::string maps;  // prefix of the map files: <maps>_mMM.png
  std::string sound;
  int lives = 20;
  int money_start = 200;
  int money_step = 15;
  // The coins of the first missions, one a mission, where they start
  // tighter than money_start + money_step x mission; that rule after them.
  std::vector<int> money_early;
  int stars = 5;
  // Per mission, the factor on its units' health: the world's difficulty
  // curve (1 for a mission the list does not reach).
  std::vector<double> strength;
  // Per mission, how much each wave's budget grows over the first's (the
  // wave rules' for a mission the list does not reach).
  std::vector<double> wave_growth;
  // Per mission, a factor on its boss's toughness over the wave rules' (1
  // for a mission the list does not reach).
  std::vector<double> boss_strength;
  int family_offset = 0;
  bool mirrored = false;
  std::uint32_t ground[2] = {0xFF808080u, 0xFF606060u};
  std::uint32_t ground_fine[2] = {0xFF808080u, 0xFF606060u};
  std::uint32_t road = 0xFFC0A080u;
  std::uint32_t road_edge = 0xFF806040u;
  std::vector<std::string> decor;
  int decor_count = 12;
  std::vector<Proto> protos;
};

struct LevelConfig {
  int width = 1024;
  int height = 768;
  int cell_size = 64;
  int missions = 12;
  unsigned seed_step = 7919;
  unsigned seed_add = 17;
  std::vector<Family> families;
  WaveRules waves;
  MaskRules mask;
  BaseLook base;
  std::vector<WorldConfig> worlds;

  int columns() const { return (width + cell_size - 1) / cell_size; }
  int rows() const { return (height + cell_size - 1) / cell_size; }
};

// Throws DataKit::cXmlError naming the file and line on a bad or missing
// value, and on a roster type that enemies.xml lacks.
LevelConfig readConfig(const std::string& levels_text, const std::string& levels_source,
                       const std::string& enemies_text, const std::string& enemies_source);

}  // namespace LevelGen
