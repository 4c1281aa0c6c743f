#pragma once
// Grades a won mission into the player's progress: the grade by the share
// of lives left (4 all, 3 from three quarters, else 2), never lowered; the
// stars of that grade, of which only the gain over the mission's best is
// paid (into the mission, its world and the purse); the score, whose gain
// grows the world's score; and the next mission opened (after a world's
// last mission, the next world's first, and the world unlocked). It also
// names the notifications the win earns.
//
// A mission whose lives at start are 0 or less counts as won with all
// lives (no division by zero).
#include <vector>

#include "core/types.h"
#include "game/combat/missionresult.h"

class cGameState;

// Notification items a win can show.
enum WinNotification : Int {
  kNoticeAllLivesKept = 0,
  kNoticeWorld0Done = 1,
  kNoticeWorld1Done = 2,
  kNoticeWorld0Perfect = 3,
  kNoticeWorld1Perfect = 4,
};

struct MissionOutcome {
  Int m_world = 0;
  Int m_mission = 0;
  Int m_mission_count = 0;  // of the world
  Int m_lives = 0;
  Int m_rewards[3] = {0, 0, 0};  // stars for grade 4, 3, 2
  Int m_kills = 0;
  Int m_money_spent = 0;
  Int m_money_left = 0;
  Int m_towers_built = 0;
  String m_world_title;
};

class cMissionGrader {
 public:
  explicit cMissionGrader(cGameState& state) : m_state(state) {}

  // Writes the progress keys and returns what the next-mission dialog shows.
  MissionResult grade(const MissionOutcome& outcome);
  // The notifications earned by the last grading, in order.
  const std::vector<Int>& getNotifications() const { return m_notifications; }

  static Int gradeFor(Int lives, Int lives_at_start);

 private:
  void openNextMission(const MissionOutcome& outcome);

  cGameState& m_state;
  std::vector<Int> m_notifications;
};
