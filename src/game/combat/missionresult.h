#pragma once
// What the next-mission dialog shows of a won mission.
#include "core/types.h"

struct MissionResult {
  Int m_grade = 0;
  Int m_kills = 0;
  Int m_towers_built = 0;
  Int m_money_spent = 0;
  Int m_money_left = 0;
  Int m_score = 0;
  Int m_world_score = 0;
  Int m_stars_gained = 0;
  Int m_mission_number = 0;  // counted from 1
  String m_world_title;      // UTF-8
};
