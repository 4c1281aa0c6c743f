#pragma once
// One line of a wave: `count` enemies of one type sent down one path, the
// first at `next time` (seconds of wave time), then one every `interval`.
// A wave keeps each entry twice: the definition and a working copy that
// counts down.
#include "core/types.h"
#include "game/world/enemyfactors.h"

struct SpawnEntry {
  UInt m_enemy_type = 0;
  UInt m_colour = 0xFFFFFFFFu;
  UInt m_count = 0;
  UInt m_path_id = 0;
  Bool m_boss = false;
  Float m_next_time = 0.0f;
  Float m_interval = 0.0f;
  EnemyFactors m_factors;
};
