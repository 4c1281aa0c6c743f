#pragma once
// One wave of a mission: its spawn entries, scheduled against the wave's
// clock. Five seconds before an entry's next enemy the entry marker of its
// path lights; when the time comes the enemy is spawned with the entry's
// factors. The wave is done on the first update that finds no entry with
// an enemy left.
//
// The factors of the difficulty in force when the wave is read are added to
// every entry's own (the difficulty's are additive, 0 when neutral); the sum
// stays within the range the entry's own factor is read to.
#include <vector>

#include "core/types.h"
#include "game/world/spawnentry.h"

namespace Engine {
class iXML;
}
class iBattleEvents;

class cWave {
 public:
  cWave() = default;
  virtual ~cWave() = default;

  // Appends one entry per child of `enemies`. An entry missing one of
  // enemy_id, count, path_id, start_time and delta_time is logged with the
  // source's name and keeps 0 for it.
  void parse(const Engine::iXML& element, const String& source);
  // Back to the definitions; the kind flags are taken anew (from the
  // events' enemy kinds; none without events).
  void reset(const iBattleEvents* events);
  // `time`: seconds since the wave started. Spawns at most one enemy per
  // entry; true when no entry had an enemy left.
  Bool update(Float time, iBattleEvents* events);

  // Whether the wave sends enemies of that kind (EnemyKind).
  Bool hasKind(Int kind) const;
  const std::vector<SpawnEntry>& getEntries() const { return m_working; }
  const std::vector<SpawnEntry>& getDefinitions() const { return m_definitions; }

 private:
  Bool m_kinds[3] = {false, false, false};
  std::vector<SpawnEntry> m_working;
  std::vector<SpawnEntry> m_definitions;
};
