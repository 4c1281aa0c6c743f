// Grading a won mission into the progress keys: grades by lives, stars paid
// by their gain only, scores, the next mission or world opened, the
// notifications a win earns, and sums that stop at Int's limit.
#include "game/combat/missiongrader.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "common/gamestate.h"
#include "game_services.h"

namespace {

class MissionGrader : public ::testing::Test {
 protected:
  // Each test starts the services, then grades into a fresh game state, so no progress keys carry
  // over between tests.
  void SetUp() override {
    m_services.start();
    m_state = std::make_unique<cGameState>();
  }

  MissionOutcome outcome(Int world, Int mission, Int lives) {
    // Every outcome is measured against a start of 20 lives. Rewards 9, 6 and 3 belong to grades
    // 4, 3 and 2. The score parts sum to 40 + 300 + 55 + 5 = 400, and with three missions, mission
    // 2 is the last of its world.
    m_state->setInt("mission_lives_start", 20);
    MissionOutcome o;
    o.m_world = world;
    o.m_mission = mission;
    o.m_mission_count = 3;
    o.m_lives = lives;
    o.m_rewards[0] = 9;
    o.m_rewards[1] = 6;
    o.m_rewards[2] = 3;
    o.m_kills = 40;
    o.m_money_spent = 300;
    o.m_money_left = 55;
    o.m_towers_built = 5;
    o.m_world_title = "world.vale";
    return o;
  }

  // A result of -100 marks a key the grader never wrote.
  Int key(const char* name) { return m_state->getInt(name, -100); }

  Harness::cGameServices m_services;
  std::unique_ptr<cGameState> m_state;
};

TEST(MissionGrade, TheShareOfLivesLeftDecidesTheGrade) {
  struct Case {
    Int lives, start, grade;
  };
  // Keeping every life (or more) gives 4. At least three quarters gives 3: 15 of 20 and 75 of 100
  // do, 74 of 100 does not. Anything less still gives 2, and a start of 0 lives gives 4.
  for (const Case& c : {Case{20, 20, 4}, Case{15, 20, 3}, Case{74, 100, 2}, Case{75, 100, 3}, Case{1, 20, 2},
                        Case{25, 20, 4}, Case{3, 0, 4}}) {
    EXPECT_EQ(cMissionGrader::gradeFor(c.lives, c.start), c.grade) << c.lives << "/" << c.start;
  }
}

TEST_F(MissionGrader, AFullWinWritesGradeStarsScoreAndOpensTheNextMission) {
  cMissionGrader grader(*m_state);
  const MissionResult result = grader.grade(outcome(0, 1, 20));
  EXPECT_EQ(result.m_grade, 4);
  EXPECT_EQ(result.m_stars_gained, 9);
  EXPECT_EQ(result.m_score, 40 + 300 + 55 + 5);
  EXPECT_EQ(result.m_world_score, 400);
  // The mission number counts from one, so index 1 is mission 2. The next mission's state of 1
  // marks it as opened.
  EXPECT_EQ(result.m_mission_number, 2);
  EXPECT_EQ(result.m_world_title, "world.vale");
  EXPECT_EQ(key("world_0_mission_1_state"), 4);
  EXPECT_EQ(key("world_0_mission_1_stars"), 9);
  EXPECT_EQ(key("world_0_stars"), 9);
  EXPECT_EQ(key("world_0_mission_1_score"), 400);
  EXPECT_EQ(m_state->getWorldScore(0), 400);
  EXPECT_EQ(m_state->m_stars, 9);
  EXPECT_EQ(key("world_0_mission_2_state"), 1);
  EXPECT_EQ(grader.getNotifications(), std::vector<Int>{kNoticeAllLivesKept});
}

TEST_F(MissionGrader, ABetterGradeLaterPaysOnlyTheDifferenceAndAWorseOneLowersNothing) {
  cMissionGrader grader(*m_state);
  // 10 of 20 lives is grade 2, which pays 3 stars. 16 lives is grade 3, worth 6, so only the 3
  // more are paid. Then 5 lives is grade 2 again, which pays nothing and leaves the state at 3.
  EXPECT_EQ(grader.grade(outcome(0, 0, 10)).m_stars_gained, 3);
  EXPECT_EQ(key("world_0_mission_0_state"), 2);
  EXPECT_EQ(grader.grade(outcome(0, 0, 16)).m_stars_gained, 3);
  EXPECT_EQ(key("world_0_mission_0_state"), 3);
  EXPECT_EQ(grader.grade(outcome(0, 0, 5)).m_stars_gained, 0);
  EXPECT_EQ(key("world_0_mission_0_state"), 3);
  EXPECT_EQ(key("world_0_mission_0_stars"), 6);
  EXPECT_EQ(key("world_0_stars"), 6);
  EXPECT_EQ(m_state->m_stars, 6);
}

TEST_F(MissionGrader, AHigherScoreGrowsTheWorldScoreByItsGain) {
  cMissionGrader grader(*m_state);
  MissionOutcome o = outcome(1, 0, 20);
  // The scores are 400, then 410, then 380. The best, 410, stays, and the world score grows only
  // by the 10 gained.
  grader.grade(o);
  o.m_kills += 10;
  grader.grade(o);
  o.m_kills -= 30;
  grader.grade(o);
  EXPECT_EQ(key("world_1_mission_0_score"), 410);
  EXPECT_EQ(m_state->getWorldScore(1), 410);
}

TEST_F(MissionGrader, TheLastMissionOfAWorldUnlocksAndOpensTheNextWorld) {
  cMissionGrader grader(*m_state);
  m_state->setInt("world_0_mission_0_state", 4);
  m_state->setInt("world_0_mission_1_state", 4);
  // Mission 2 is the last of three. Winning it raises unlocked_worlds to 2 and opens mission 0 of
  // world 1. The notices come in the order kept, done, perfect.
  grader.grade(outcome(0, 2, 20));
  EXPECT_EQ(key("unlocked_worlds"), 2);
  EXPECT_EQ(key("world_1_mission_0_state"), 1);
  EXPECT_EQ(grader.getNotifications(),
            (std::vector<Int>{kNoticeAllLivesKept, kNoticeWorld0Done, kNoticeWorld0Perfect}));
}

TEST_F(MissionGrader, AnOpenedOrWonNextMissionKeepsItsState) {
  cMissionGrader grader(*m_state);
  // A state of 3 is above the opened state 1, so a win on the mission before it does not lower it.
  m_state->setInt("world_0_mission_1_state", 3);
  grader.grade(outcome(0, 0, 20));
  EXPECT_EQ(key("world_0_mission_1_state"), 3);
}

TEST_F(MissionGrader, TheSecondWorldsLastMissionNamesItsOwnNotice) {
  cMissionGrader grader(*m_state);
  // With 10 of 20 lives, neither the all-lives notice nor a perfect-world notice is earned.
  grader.grade(outcome(1, 2, 10));
  EXPECT_EQ(grader.getNotifications(), std::vector<Int>{kNoticeWorld1Done});
  EXPECT_EQ(key("unlocked_worlds"), 3);
}

// A long career (or a damaged profile) near Int's limit: the stars of the
// world and the purse, the score and the world's score stop at the limit.
TEST_F(MissionGrader, SumsNearTheLargestIntStopThere) {
  cMissionGrader grader(*m_state);
  m_state->setInt("world_0_stars", INT_MAX - 5);
  m_state->setStars(INT_MAX - 3);
  m_state->setWorldScore(0, INT_MAX - 1);
  MissionOutcome o = outcome(0, 1, 20);
  // 20 lives is grade 4, so m_rewards[0] pays. INT_MAX − 5 + 1000000 stars and 40 + 300 + INT_MAX
  // + 5 points would overflow, and the expectations stop each at INT_MAX.
  o.m_rewards[0] = 1000000;
  o.m_money_left = INT_MAX;
  const MissionResult result = grader.grade(o);
  EXPECT_EQ(result.m_stars_gained, 1000000);
  EXPECT_EQ(key("world_0_stars"), INT_MAX);
  EXPECT_EQ(m_state->m_stars, INT_MAX);
  EXPECT_EQ(result.m_score, INT_MAX);
  EXPECT_EQ(key("world_0_mission_1_score"), INT_MAX);
  EXPECT_EQ(m_state->getWorldScore(0), INT_MAX);
}

}  // namespace
