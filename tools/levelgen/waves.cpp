/*
 * makeWaves filters the roster down to the types unlocked by g, then builds count waves. Each wave
 * has a main entry and a support entry, or one entry when they coincide, plus a boss in the last
 * wave. Finally every entry's health factor is multiplied by strength.
 */
#include "waves.h"

#include <algorithm>
#include <cmath>

namespace LevelGen {

namespace {

// Enemies of this kind always spawn on the air path, whatever path is asked.
constexpr int kAircraft = 2;

int countFor(const WaveRules& rules, double share, const EnemyType& type) {
  // Count is the share over one unit's health, rounded half up and clamped to 1..max_count: share
  // 500 with health 120 gives 4.17, so 4.
  const int count = static_cast<int>(std::floor(share / type.health + 0.5));
  return std::clamp(count, 1, rules.max_count);
}

WaveEntry entryFor(const WaveRules& rules, const EnemyType& type, int count, int path_id, double start) {
  WaveEntry e;
  e.enemy_id = type.id;
  e.name = type.name;
  e.count = count;
  e.path_id = type.kind == kAircraft ? rules.air_path : path_id;
  e.start_time = start;
  e.delta_time = type.delta;
  return e;
}

// The first boss name, in rule order, found in the unlocked roster; null if none is unlocked yet.
const EnemyType* bossType(const WaveRules& rules, const std::vector<const EnemyType*>& roster) {
  for (const std::string& name : rules.boss_names)
    for (const EnemyType* type : roster)
      if (type->name == name) return type;
  return nullptr;
}

}  // namespace

std::vector<Wave> makeWaves(const WaveRules& rules, int g, bool has_support_path, double strength) {
  std::vector<const EnemyType*> roster;
  const EnemyType* unlocked_now = nullptr;
  for (const EnemyType& type : rules.roster) {
    if (type.unlock > g) continue;
    roster.push_back(&type);
    if (type.unlock == g) unlocked_now = &type;
  }
  std::vector<Wave> waves;
  if (roster.empty()) return waves;
  const int n = static_cast<int>(roster.size());
  // max with 1 keeps a zero count_step from dividing by zero.
  const int count = rules.count + g / std::max(rules.count_step, 1);
  for (int k = 0; k < count; ++k) {
    const double budget =
        std::floor(rules.budget * std::pow(rules.growth, g) * (1.0 + rules.wave_growth * k) + 0.5);
    // With n = 3 and g = 4, wave 0's main is roster[1] and its support roster[2].
    const EnemyType& main = *roster[static_cast<std::size_t>((2 * k + g) % n)];
    const EnemyType* support = roster[static_cast<std::size_t>((2 * k + g + 1) % n)];
    if (k == 1 && unlocked_now) support = unlocked_now;

    Wave wave;
    // One entry takes the whole budget when the roster has one type, or when the newly unlocked
    // type is also the main.
    if (support == &main || n == 1) {
      wave.push_back(entryFor(rules, main, countFor(rules, budget, main), rules.main_path, rules.start));
    } else {
      const int main_count = countFor(rules, budget * rules.main_share, main);
      wave.push_back(entryFor(rules, main, main_count, rules.main_path, rules.start));
      // The support starts support_lead of the way through the main's spawn span (count x delta).
      const double lead = rules.start + rules.support_lead * main_count * main.delta;
      wave.push_back(entryFor(rules, *support, countFor(rules, budget * (1.0 - rules.main_share), *support),
                              has_support_path ? rules.support_path : rules.main_path, lead));
    }
    const EnemyType* boss = bossType(rules, roster);
    if (k == count - 1 && g >= rules.boss_from && boss) {
      const WaveEntry& first = wave.front();
      WaveEntry e = entryFor(rules, *boss, 1, rules.main_path,
                             rules.start + first.count * first.delta_time + rules.boss_gap);
      e.boss = true;
      e.factor_health = rules.boss_factor + rules.boss_factor_step * g;
      e.color = rules.boss_color;
      wave.push_back(e);
    }
    // Applied after the boss's factor is set, so strength also multiplies the boss's health.
    for (WaveEntry& e : wave) e.factor_health *= strength;
    waves.push_back(wave);
  }
  return waves;
}

}  // namespace LevelGen
