/*
 * Records what the world asks of the battlefield, so tests can read back the spawns, markers and
 * effect names, and maps each enemy type to its kind.
 */
#include "fake_battle_events.h"

#include "game/world/enemykind.h"

namespace WorldTest {

Bool cFakeBattleEvents::spawnEnemy(UInt type, UInt colour, UInt path_id, const EnemyFactors& factors) {
  m_spawns.push_back({type, colour, path_id, factors});
  return true;
}

Int cFakeBattleEvents::getEnemyKind(UInt type) const {
  // Type 0 is kind 0, types 1 to 5 are kind 1 and types 6 to 8 are kind 2; any type at or past
  // kEnemyTypeCount gives -1.
  static const Int kinds[kEnemyTypeCount] = {0, 1, 1, 1, 1, 1, 2, 2, 2};
  return type < static_cast<UInt>(kEnemyTypeCount) ? kinds[type] : -1;
}

void cFakeBattleEvents::spawnEffect(const char* name, const Vector2& at) {
  (void)at;
  m_effects.push_back(name);
}

}  // namespace WorldTest
