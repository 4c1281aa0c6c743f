#pragma once
// Stands in for the battlefield under the world: it records the spawns and
// the entry markers the waves ask for, and knows the enemy kinds of the
// data set's nine types.
#include <map>
#include <string>
#include <vector>

#include "game/world/battleevents.h"
#include "game/world/enemyfactors.h"

namespace WorldTest {

struct Spawn {
  UInt type;
  UInt colour;
  UInt path_id;
  EnemyFactors factors;
};

class cFakeBattleEvents : public iBattleEvents {
 public:
  Bool spawnEnemy(UInt type, UInt colour, UInt path_id, const EnemyFactors& factors) override;
  Int getEnemyKind(UInt type) const override;
  void setEntryMarker(UInt path_id, Bool on) override { m_markers[path_id] = on; }
  void clearEntryMarkers() override {
    m_markers.clear();
    ++m_marker_clears;
  }
  void spawnEffect(const char* name, const Vector2& at) override;

  Bool marker(UInt path_id) const {
    const auto found = m_markers.find(path_id);
    return found != m_markers.end() && found->second;
  }

  std::vector<Spawn> m_spawns;
  std::map<UInt, Bool> m_markers;
  Int m_marker_clears = 0;
  std::vector<std::string> m_effects;
};

}  // namespace WorldTest
