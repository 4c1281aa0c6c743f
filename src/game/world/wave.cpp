#include "game/world/wave.h"

#include <algorithm>
#include <cstring>

#include "common/difficultyfactors.h"
#include "common/gamesoundmanager.h"
#include "common/gamestate.h"
#include "game/world/battleevents.h"
#include "game/world/enemykind.h"
#include "game/world/missionbounds.h"
#include "log/log.h"
#include "math/convert.h"
#include "system/datavalue.h"
#include "xml/xml.h"

namespace {

// How long before an entry's next enemy its path's marker lights.
constexpr Float kMarkerLead = 5.0f;

// The latest start and the longest pause (seconds), and the bounds of a
// factor: a huge time or a factor that stops the enemies would keep the wave
// from ever ending.
constexpr Float kMaxTime = 100000.0f;
constexpr Float kMinFactor = 0.01f;
constexpr Float kMaxFactor = 1000.0f;

template <typename T>
void readRequired(const Engine::iXML& entry, const char* name, T& value, const String& source, T low, T high) {
  const WString key(name, name + std::strlen(name));
  if (entry.getAttribute(key).empty()) {
    Engine::logMessage("(WW) Wave entry without '%s' in '%s'; 0 is used.", name, source.c_str());
    return;
  }
  readInRange(entry, key.c_str(), value, low, high, source.c_str());
}

// A factor of 0 leaves a power or a perk out; a speed or health needs more.
void readFactor(const Engine::iXML& entry, const wchar_t* key, Float& value, const String& source, Float low) {
  readInRange(entry, key, value, low, kMaxFactor, source.c_str());
}

SpawnEntry readEntry(const Engine::iXML& entry, const String& source) {
  SpawnEntry e;
  // An unknown enemy type or path spawns nothing, and is logged where it is used.
  readRequired(entry, "enemy_id", e.m_enemy_type, source, 0u, ~0u);
  readRequired(entry, "count", e.m_count, source, 0u, MissionBounds::kEntryCount);
  readRequired(entry, "path_id", e.m_path_id, source, 0u, ~0u);
  readRequired(entry, "start_time", e.m_next_time, source, 0.0f, kMaxTime);
  readRequired(entry, "delta_time", e.m_interval, source, 0.0f, kMaxTime);
  DXColor colour(1.0f, 1.0f, 1.0f, 1.0f);
  fromString(colour, entry.getAttribute(L"color"));
  e.m_colour = colour.toARGB();
  fromString(e.m_boss, entry.getAttribute(L"boss"));
  readFactor(entry, L"factor_speed_move", e.m_factors.m_speed_move, source, kMinFactor);
  readFactor(entry, L"factor_speed_attack", e.m_factors.m_speed_attack, source, kMinFactor);
  readFactor(entry, L"factor_hit_power", e.m_factors.m_hit_power, source, 0.0f);
  readFactor(entry, L"factor_health", e.m_factors.m_health, source, kMinFactor);
  readFactor(entry, L"factor_perk", e.m_factors.m_perk, source, 0.0f);
  return e;
}

// The difficulty's share leaves a factor within the bounds its entry is
// read to: an easy level never stops the enemies or turns their hits into
// repairs, whatever the entry.
void addFactor(Float& factor, Float difficulty, Float low) {
  factor = std::clamp(factor + difficulty, low, kMaxFactor);
}

void addDifficulty(EnemyFactors& factors) {
  if (!g_game_state) return;
  const Int level = g_game_state->m_difficulty;
  if (level < 0 || level > 1) return;
  const DifficultyFactors& d = g_game_state->m_factors[level];
  addFactor(factors.m_health, d.m_health, kMinFactor);
  addFactor(factors.m_hit_power, d.m_hit_power, 0.0f);
  addFactor(factors.m_speed_attack, d.m_attack_speed, kMinFactor);
  addFactor(factors.m_speed_move, d.m_move_speed, kMinFactor);
}

void playSound(const char* name) {
  if (cGameSoundManager* sounds = cGameSoundManager::instance()) sounds->play(name);
}

}  // namespace

void cWave::parse(const Engine::iXML& element, const String& source) {
  Engine::iXML* enemies = nullptr;
  if (!element.getChild("enemies", enemies)) return;
  const UInt count = enemies->getChildCount();
  for (UInt i = 0; i < count; ++i) {
    Engine::iXML* child = nullptr;
    if (!enemies->getChildAt(i, child, nullptr)) break;
    SpawnEntry entry = readEntry(*child, source);
    addDifficulty(entry.m_factors);
    m_definitions.push_back(entry);
    m_working.push_back(entry);
  }
}

void cWave::reset(const iBattleEvents* events) {
  for (Bool& flag : m_kinds) flag = false;
  m_working = m_definitions;
  if (!events) return;
  for (const SpawnEntry& entry : m_working) {
    const Int kind = events->getEnemyKind(entry.m_enemy_type);
    if (kind >= 0 && kind < kEnemyKindCount) m_kinds[kind] = true;
  }
}

Bool cWave::update(Float time, iBattleEvents* events) {
  Bool done = true;
  for (SpawnEntry& entry : m_working) {
    if (entry.m_count == 0) continue;
    done = false;
    if (time + kMarkerLead >= entry.m_next_time && events) events->setEntryMarker(entry.m_path_id, true);
    if (time < entry.m_next_time) continue;
    if (entry.m_boss) {
      entry.m_boss = false;
      playSound("wave_boss_notification");
    }
    if (events) events->spawnEnemy(entry.m_enemy_type, entry.m_colour, entry.m_path_id, entry.m_factors);
    --entry.m_count;
    entry.m_next_time += entry.m_interval;
    if (entry.m_count == 0 && events) events->setEntryMarker(entry.m_path_id, false);
  }
  return done;
}

Bool cWave::hasKind(Int kind) const { return kind >= 0 && kind < kEnemyKindCount && m_kinds[kind]; }
