#include "game/world/missionmanager.h"

#include "game/world/battleevents.h"
#include "game/world/wave.h"

cMissionManager::cMissionManager(iBattleEvents* events) : m_events(events) {}

cMissionManager::~cMissionManager() = default;

void cMissionManager::clear() {
  m_waves.clear();
  m_current = 0;
  m_wave_time = 0.0f;
  m_done = false;
}

void cMissionManager::addWave(std::unique_ptr<cWave> wave) {
  if (wave) m_waves.push_back(std::move(wave));
}

void cMissionManager::startWave(UInt index) {
  m_wave_time = 0.0f;
  m_done = false;
  if (m_events) m_events->clearEntryMarkers();
  if (m_waves.empty()) return;
  m_current = static_cast<Int>(index % m_waves.size());
  m_waves[static_cast<std::size_t>(m_current)]->reset(m_events);
}

Bool cMissionManager::update(Float dt) {
  m_wave_time += dt;
  if (m_waves.empty()) {
    m_done = true;
    return m_done;
  }
  m_done = m_waves[static_cast<std::size_t>(m_current)]->update(m_wave_time, m_events);
  return m_done;
}

Bool cMissionManager::hasNextWaveKind(Int kind) const {
  const std::size_t next = static_cast<std::size_t>(m_current) + 1;
  if (next >= m_waves.size()) return false;
  return m_waves[next]->hasKind(kind);
}
