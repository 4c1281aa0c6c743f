#pragma once
// The live enemies of a mission and the definitions of the nine enemy
// types ("game/enemies.xml"). The battlefield spawns into it for the waves,
// steps it once per battle step, draws it in its ground and air layers and
// clears it between missions. Until the units stand it refuses every spawn
// and knows no kind, so waves run without enemies.
#include "core/types.h"

struct EnemyFactors;
class cPanZoom;
class cWorld;

class cEnemyManager {
 public:
  cEnemyManager(cWorld* world, cPanZoom* pan_zoom);
  virtual ~cEnemyManager() = default;
  cEnemyManager(const cEnemyManager&) = delete;
  cEnemyManager& operator=(const cEnemyManager&) = delete;

  // An enemy of the type on the path with the wave's factors; false when
  // refused.
  Bool spawn(UInt type, UInt colour, Int path_id, const EnemyFactors& factors);
  // The kind of a type (0 trooper, 1 vehicle, 2 aircraft); -1 unknown.
  Int getKind(UInt type) const;
  void update(Float dt);
  void clear();
  Bool hasEnemies() const { return false; }
  void stopEngineSounds() {}
  void drawGround() {}
  void drawAir() {}
  void drawHealthBars() {}

 private:
  cWorld* m_world;
  cPanZoom* m_pan_zoom;
};
