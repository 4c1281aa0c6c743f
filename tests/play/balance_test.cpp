// The balance run: the reference player plays every mission of both worlds
// on easy and on hard, and the table of lives left per mission is printed
// for tuning. The targets: on easy every mission is won, the first with
// grade 4, and a player who keeps grade 4 can afford the first root
// upgrade of every tower type once world 0 mission 3 is won; on hard every mission is won too,
// and the end of each world is where the player starts losing lives.
#include <gtest/gtest.h>

#include <cstdio>

#include "reference_player.h"

namespace {

constexpr Int kWorlds = 2;
constexpr Int kMissions = 12;
// The end of a world: its last missions.
constexpr Int kWorldEnd = 3;
constexpr Int kTowerTypes = 4;
// The mission after which a player who kept grade 4 has the stars for every
// root's first upgrade (the shop before the next mission buys the last).
constexpr Int kRootsUpgradedAfter = 3;

std::vector<Play::MissionOutcome> playAll(Int difficulty) {
  Play::cReferencePlayer player(difficulty);
  std::vector<Play::MissionOutcome> outcomes;
  for (Int world = 0; world < kWorlds; ++world)
    for (Int mission = 0; mission < kMissions; ++mission) {
      const Play::MissionOutcome o = player.play(world, mission);
      std::printf("%s w%d m%02d: %s lives %2d/%d, grade %d, towers %2d, upgrades %2d, stars %3d, roots %d\n",
                  difficulty ? "hard" : "easy", world, mission, o.won ? "won, " : "LOST,", o.lives, o.lives_start,
                  o.grade, o.towers, o.upgrades, o.stars, o.roots_upgraded);
      std::fflush(stdout);
      outcomes.push_back(o);
    }
  return outcomes;
}

TEST(Balance, OnEasyTheReferencePlayerWinsEveryMissionTheFirstWithGradeFourAndHasEveryRootUpgradedEarly) {
  const auto outcomes = playAll(0);
  ASSERT_EQ(outcomes.size(), static_cast<std::size_t>(kWorlds * kMissions));
  for (const auto& o : outcomes) EXPECT_TRUE(o.won) << "world " << o.world << " mission " << o.mission;
  EXPECT_EQ(outcomes.front().grade, 4);
  EXPECT_EQ(outcomes.front().lives, outcomes.front().lives_start);
  for (Int mission = 0; mission <= kRootsUpgradedAfter; ++mission)
    ASSERT_EQ(outcomes[static_cast<std::size_t>(mission)].grade, 4) << "mission " << mission;
  EXPECT_EQ(outcomes[kRootsUpgradedAfter + 1].roots_upgraded, kTowerTypes);
}

TEST(Balance, OnHardTheReferencePlayerWinsEveryMissionAndLosesLivesAtTheEndOfEachWorld) {
  const auto outcomes = playAll(1);
  ASSERT_EQ(outcomes.size(), static_cast<std::size_t>(kWorlds * kMissions));
  for (const auto& o : outcomes) EXPECT_TRUE(o.won) << "world " << o.world << " mission " << o.mission;
  for (Int world = 0; world < kWorlds; ++world) {
    Bool lives_lost = false;
    for (Int mission = kMissions - kWorldEnd; mission < kMissions; ++mission) {
      const auto& o = outcomes[static_cast<std::size_t>(world * kMissions + mission)];
      lives_lost = lives_lost || o.lives < o.lives_start;
    }
    EXPECT_TRUE(lives_lost) << "world " << world << " ends without a loss of lives";
  }
}

}  // namespace
