#pragma once
// What the mission's waves and base ask of the battlefield above them:
// enemies to spawn, the kind of an enemy type, the entry markers of the
// paths, and the effects the base plays. The battlefield implements it and
// hands it to its world (a hook: the world sits below the battlefield).
// Without one, spawns are refused and kinds unknown.
#include "core/types.h"

class Vector2;
struct EnemyFactors;

class iBattleEvents {
 public:
  virtual ~iBattleEvents() = default;

  // An enemy of the type on the path, tinted, with the entry's factors;
  // false when the type or the path is unknown.
  virtual Bool spawnEnemy(UInt type, UInt colour, UInt path_id, const EnemyFactors& factors) = 0;
  // The kind (EnemyKind) of an enemy type; -1 when unknown.
  virtual Int getEnemyKind(UInt type) const = 0;
  virtual void setEntryMarker(UInt path_id, Bool on) = 0;
  virtual void clearEntryMarkers() = 0;
  // A one-run particle effect by name at a battlefield point.
  virtual void spawnEffect(const char* name, const Vector2& at) = 0;
};
