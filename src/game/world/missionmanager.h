#pragma once
// The per-mission container the world makes for every loaded mission: it
// owns the mission's waves and runs the current one against the wave's
// clock (scaled battle time since the wave started). The decorations and
// the base box of the mission join it here.
//
// A mission without waves counts as done at once: the battlefield then
// ends it as won.
#include <memory>
#include <vector>

#include "core/types.h"

class cWave;
class iBattleEvents;

class cMissionManager {
 public:
  // `events` (not owned, may be null) receives the waves' spawns and markers.
  explicit cMissionManager(iBattleEvents* events);
  virtual ~cMissionManager();
  cMissionManager(const cMissionManager&) = delete;
  cMissionManager& operator=(const cMissionManager&) = delete;

  void clear();
  void addWave(std::unique_ptr<cWave> wave);
  // Starts wave index modulo the count from its definitions and clears the
  // entry markers.
  void startWave(UInt index);
  // Runs the current wave; true when it is done (or there is none).
  Bool update(Float dt);
  // Whether the wave after the current one sends that kind; false after
  // the last.
  Bool hasNextWaveKind(Int kind) const;
  // The base was hit; `level` is the share of lives left (1 untouched).
  void hitBase(Float level) { m_base_level = level; }
  Float getBaseLevel() const { return m_base_level; }

  Int getWaveCount() const { return static_cast<Int>(m_waves.size()); }
  Int getCurrentWave() const { return m_current; }
  Float getWaveTime() const { return m_wave_time; }

 private:
  iBattleEvents* m_events;
  Int m_current = 0;
  Float m_wave_time = 0.0f;
  Bool m_done = false;
  Float m_base_level = 1.0f;
  std::vector<std::unique_ptr<cWave>> m_waves;
};
