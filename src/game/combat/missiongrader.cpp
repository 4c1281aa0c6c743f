/*
 * grade reads the lives at start from the game state, grades the win, and raises the mission's
 * stored grade, stars and score only when the new value beats the old, adding just the difference
 * to the totals. openNextMission then unlocks what follows and checks the world for perfection.
 * Notifications are cleared on each grade, so they describe only the latest win.
 */
#include "game/combat/missiongrader.h"

#include <algorithm>

#include "common/gamestate.h"
#include "common/profilekeys.h"
#include "math/mathutil.h"

namespace {

constexpr Int kMissionOpen = 1;
constexpr Int kBestGrade = 4;

// Progress values summed wide and saturated back: many wins or a damaged
// profile never wrap an Int.
Int sum(Double a, Double b) { return saturateToInt(a + b); }

}  // namespace

Int cMissionGrader::gradeFor(Int lives, Int lives_at_start) {
  if (lives_at_start <= 0) return kBestGrade;
  // 15 of 20 lives is 0.75 and grade 3; 14 of 20 is 0.7 and grade 2.
  const Float ratio = static_cast<Float>(lives) / static_cast<Float>(lives_at_start);
  if (ratio >= 1.0f) return 4;
  if (ratio >= 0.75f) return 3;
  return 2;
}

MissionResult cMissionGrader::grade(const MissionOutcome& o) {
  m_notifications.clear();
  const Int grade = gradeFor(o.m_lives, m_state.getInt("mission_lives_start", 0));
  if (grade == kBestGrade) m_notifications.push_back(kNoticeAllLivesKept);

  const char* state_key = formatProfileKey(kKeyMissionState, o.m_world, o.m_mission);
  // A missing key reads as -1, so the first grade is always written.
  if (m_state.getInt(state_key, -1) < grade) m_state.setInt(state_key, grade);

  // Rewards are listed from grade 4 down: grade 4 reads index 0, and grade 2 reads index 2.
  const Int stars = o.m_rewards[kBestGrade - grade];
  Int gain = 0;
  const char* stars_key = formatProfileKey(kKeyMissionStars, o.m_world, o.m_mission);
  const Int best = m_state.getInt(stars_key, 0);
  if (stars > best) {
    // With a best of 2 and stars of 3, the gain is 1; it is added to the world's stars here and to
    // the purse at the end.
    gain = sum(stars, -static_cast<Double>(best));
    m_state.setInt(stars_key, stars);
    const char* world_stars_key = formatProfileKey(kKeyWorldStars, o.m_world);
    m_state.setInt(world_stars_key, sum(m_state.getInt(world_stars_key, 0), gain));
  }

  // Summed in Double so that four large Ints cannot overflow before saturating.
  const Int score = saturateToInt(static_cast<Double>(o.m_kills) + o.m_money_spent + o.m_money_left + o.m_towers_built);
  const char* score_key = formatProfileKey(kKeyMissionScore, o.m_world, o.m_mission);
  const Int best_score = m_state.getInt(score_key, 0);
  if (score > best_score) {
    // A negative world counts as world 0 for the world score.
    const UInt world = static_cast<UInt>(std::max(o.m_world, 0));
    m_state.setWorldScore(world, sum(m_state.getWorldScore(world), score - static_cast<Double>(best_score)));
    m_state.setInt(score_key, score);
  }

  MissionResult result;
  result.m_grade = grade;
  result.m_kills = o.m_kills;
  result.m_towers_built = o.m_towers_built;
  result.m_money_spent = o.m_money_spent;
  result.m_money_left = o.m_money_left;
  result.m_score = score;
  result.m_world_score = m_state.getWorldScore(static_cast<UInt>(std::max(o.m_world, 0)));
  result.m_stars_gained = gain;
  result.m_mission_number = o.m_mission + 1;
  result.m_world_title = o.m_world_title;

  m_state.setStars(sum(m_state.m_stars, gain));
  openNextMission(o);
  return result;
}

void cMissionGrader::openNextMission(const MissionOutcome& o) {
  // Finishing index 4 of a 5-mission world makes last true: the next world's first mission opens,
  // and unlocked_worlds becomes at least world + 2.
  const Bool last = o.m_mission + 1 >= o.m_mission_count;
  Int world = o.m_world;
  Int mission = o.m_mission + 1;
  if (last) {
    m_state.setInt("unlocked_worlds", std::max(m_state.getInt("unlocked_worlds", 0), o.m_world + 2));
    world = o.m_world + 1;
    mission = 0;
  }
  // A key never written is a locked mission: it opens too.
  const char* next_key = formatProfileKey(kKeyMissionState, world, mission);
  if (m_state.getInt(next_key, 0) == 0) m_state.setInt(next_key, kMissionOpen);

  if (last && o.m_world == 0) m_notifications.push_back(kNoticeWorld0Done);
  if (last && o.m_world == 1) m_notifications.push_back(kNoticeWorld1Done);
  // A world with no missions is never perfect; the loop stops at the first mission not at the best
  // grade.
  Bool perfect = o.m_mission_count > 0;
  for (Int m = 0; m < o.m_mission_count && perfect; ++m)
    perfect = m_state.getInt(formatProfileKey(kKeyMissionState, o.m_world, m), 0) == kBestGrade;
  if (perfect && o.m_world == 0) m_notifications.push_back(kNoticeWorld0Perfect);
  if (perfect && o.m_world == 1) m_notifications.push_back(kNoticeWorld1Perfect);
}
