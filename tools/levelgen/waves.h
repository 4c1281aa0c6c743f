#pragma once
// The waves of a mission from the wave rules. For mission g (12 x world +
// mission) there are count + g / count_step waves; wave k has a hit-point
// budget of budget x growth^g x (1 + wave_growth x k) (in double, rounded
// half up) that its main type and its support type share, main_share to the
// main. The roster is the types unlocked by g; wave k's main type is
// roster[(2k + g) mod n], its support the next; in wave 1 the type unlocked
// at g, if any, is the support. From boss_from on, the last wave adds one
// boss: the first unlocked of the boss names, with extra health.
#include <string>
#include <vector>

#include "level_config.h"

namespace LevelGen {

struct WaveEntry {
  int enemy_id = 0;
  std::string name;
  int count = 1;
  int path_id = 0;
  double start_time = 0.0;
  double delta_time = 1.0;
  bool boss = false;
  double factor_health = 1.0;
  std::string color;
};

using Wave = std::vector<WaveEntry>;

// `has_support_path`: the map has the second ground road; `strength`
// toughens every unit of the mission (its place on its world's curve): a
// factor on health rather than on the count, so a strong mission does not
// last longer.
std::vector<Wave> makeWaves(const WaveRules& rules, int g, bool has_support_path, double strength = 1.0);

}  // namespace LevelGen
