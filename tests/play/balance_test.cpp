// The balance run: the reference player plays every mission of both worlds
// on easy and on hard, and the table of lives left per mission is printed
// for tuning. The targets: on easy every mission is won, the first with
// grade 4; on hard nearly every mission is won (the table shows which are
// not), and the first mission of each world always.
#include <gtest/gtest.h>

#include <cstdio>

#include "reference_player.h"

namespace {

constexpr Int kWorlds = 2;
constexpr Int kMissions = 12;
// Hard missions the reference player may lose (of 24); a better player wins
// them.
constexpr Int kHardLossesAllowed = 4;

std::vector<Play::MissionOutcome> playAll(Int difficulty) {
  Play::cReferencePlayer player(difficulty);
  std::vector<Play::MissionOutcome> outcomes;
  for (Int world = 0; world < kWorlds; ++world)
    for (Int mission = 0; mission < kMissions; ++mission) {
      const Play::MissionOutcome o = player.play(world, mission);
      std::printf("%s w%d m%02d: %s lives %2d/%d, grade %d, towers %2d, upgrades %2d, stars %3d\n",
                  difficulty ? "hard" : "easy", world, mission, o.won ? "won, " : "LOST,", o.lives, o.lives_start,
                  o.grade, o.towers, o.upgrades, o.stars);
      std::fflush(stdout);
      outcomes.push_back(o);
    }
  return outcomes;
}

TEST(Balance, OnEasyTheReferencePlayerWinsEveryMissionAndTheFirstWithGradeFour) {
  const auto outcomes = playAll(0);
  ASSERT_EQ(outcomes.size(), static_cast<std::size_t>(kWorlds * kMissions));
  for (const auto& o : outcomes) EXPECT_TRUE(o.won) << "world " << o.world << " mission " << o.mission;
  EXPECT_EQ(outcomes.front().grade, 4);
  EXPECT_EQ(outcomes.front().lives, outcomes.front().lives_start);
}

TEST(Balance, OnHardTheReferencePlayerWinsNearlyEveryMissionAndEachWorldsFirst) {
  const auto outcomes = playAll(1);
  ASSERT_EQ(outcomes.size(), static_cast<std::size_t>(kWorlds * kMissions));
  Int lost = 0;
  for (const auto& o : outcomes) lost += !o.won;
  EXPECT_LE(lost, kHardLossesAllowed);
  for (Int world = 0; world < kWorlds; ++world)
    EXPECT_TRUE(outcomes[static_cast<std::size_t>(world * kMissions)].won) << "world " << world;
}

}  // namespace
