#pragma once
// The multipliers that the waves apply to enemies at one difficulty level,
// read from "game/complexity.xml".
#include "core/types.h"

struct DifficultyFactors {
  Float m_health = 0.0f;
  Float m_hit_power = 0.0f;
  Float m_attack_speed = 0.0f;
  Float m_move_speed = 0.0f;
};
