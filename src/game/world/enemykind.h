#pragma once
// The enemy kinds of "game/enemies.xml" and the fixed enemy type ids that
// the waves name.
#include "core/types.h"

enum EnemyKind : Int {
  kKindTrooper = 0,
  kKindVehicle = 1,
  kKindAircraft = 2,
};

constexpr Int kEnemyKindCount = 3;
constexpr Int kEnemyTypeCount = 9;
