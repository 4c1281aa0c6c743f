#pragma once
// What a wave entry does to the enemies it sends: multipliers of their move
// speed, their cannons' shot period, their hit power, their health (and
// money) and the perks against them. 1 is neutral.
#include "core/types.h"

struct EnemyFactors {
  Float m_speed_move = 1.0f;
  Float m_speed_attack = 1.0f;
  Float m_hit_power = 1.0f;
  Float m_health = 1.0f;
  Float m_perk = 1.0f;
};
