// The balance run: two reference players, a greedy one and a modest one,
// play every mission of both worlds on easy and on hard, and the table of
// lives left, towers built, coins unspent and seconds of battle per mission
// is printed for tuning. The difficulty is a curve:
// - on easy the greedy player wins every mission, the first with grade 4,
//   and the modest one, a cautious beginner, can finish the game: it wins
//   every mission of both worlds (a mission lost closes the rest of its
//   world) with at least 10 lives left, though losing lives in some of the
//   first missions after the tutorial, and its lives lost rise by at most 6
//   from one mission to the next, so no mission is a spike; a player who
//   keeps grade 4 can afford the first root upgrade of every tower type by
//   world 0 mission 3;
// - on hard the greedy player wins every mission and loses lives in each of
//   a world's last three, while the modest one loses at least two missions
//   of each world but wins world 1's first, which is no wall;
// - within a world the greedy player's lives lost on hard never drop by more
//   than 3 from one mission to the next, and world 1 starts at least as hard
//   as world 0 ends;
// - every battle ends, won or lost, before the run's clock: one still
//   running would be lost for its length rather than for its defence;
// - the wins and losses above, the modest player's lives left on easy and
//   the clock hold with every mission's strength 5 % lower or higher, so the
//   curve does not hang on one tuned value.
// What the battles make at once (shots in flight, effects, floating texts)
// stays far below each bound, its peak recorded beside the test's result.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/explodingmanager.h"
#include "common/node.h"
#include "common/towershierarchy.h"
#include "game/combat/bulletsmanager.h"
#include "game/combat/cannon.h"
#include "game/combat/enemybase.h"
#include "game/combat/enemymanager.h"
#include "game/game.h"
#include "system/floatingtext.h"
#include "reference_player.h"

namespace {

constexpr Int kWorlds = 2;
constexpr Int kMissions = 12;
// The end of a world: its last missions, where every one costs lives on hard.
constexpr Int kWorldEnd = 3;
constexpr Int kTowerTypes = 4;
// The mission by which a player who kept grade 4 has bought every root's
// first upgrade (the shop before it buys the last).
constexpr Int kRootsUpgradedBy = 3;
// The missions after the tutorial where spending matters: the modest player
// loses lives on easy in at least this many of missions 1 to 4 of world 0.
constexpr Int kEarlyMissions = 4;
constexpr Int kEarlyMissionsCostingLives = 2;
// Missions of each world the modest player loses on hard, at least.
constexpr Int kModestLossesOnHard = 2;
// The lives the modest player keeps, at least, in every mission on easy, and
// the most its lives lost there may rise from one mission to the next.
constexpr Int kModestLivesLeftOnEasy = 10;
constexpr Int kModestLargestRiseOnEasy = 6;
// The most the greedy player's lives lost on hard may fall from one mission
// to the next.
constexpr Int kLargestDrop = 3;

// The change of every mission's strength the win and loss targets must bear.
constexpr Float kStrengthMargin = 0.05f;

// The shipped game's busiest battle stays far below each bound of what a
// battle makes at run time: at most this share of it.
constexpr std::size_t kBoundShare = 8;

using Outcomes = std::vector<Play::MissionOutcome>;

Play::BattlePeaks higher(const Play::BattlePeaks& a, const Play::BattlePeaks& b) {
  return {std::max(a.shots, b.shots), std::max(a.spawned, b.spawned), std::max(a.created, b.created),
          std::max(a.texts, b.texts)};
}

Outcomes playAll(Int difficulty, Play::Style style, Float strength_scale, Play::BattlePeaks& peaks) {
  Play::cReferencePlayer player(difficulty, style, strength_scale);
  Outcomes outcomes;
  for (Int world = 0; world < kWorlds; ++world)
    for (Int mission = 0; mission < kMissions; ++mission) outcomes.push_back(player.play(world, mission));
  peaks = higher(peaks, player.peaks());
  return outcomes;
}

std::string cell(const Play::MissionOutcome& o) {
  char text[64];
  std::snprintf(text, sizeof(text), "%s %2d/%d %2d %4d %d %4d", o.won ? "won " : "LOST", o.lives, o.lives_start,
                o.towers, o.coins, o.roots_upgraded, o.seconds);
  return text;
}

// One line a mission: won or lost, lives left, towers built, coins unspent,
// roots upgraded in the shop and seconds of battle, for each player.
void printTable(const std::string& difficulty, const Outcomes& greedy, const Outcomes& modest) {
  std::printf("%-11s %-28s %s\n", difficulty.c_str(), "greedy: lives tw coins r    s", "modest: lives tw coins r    s");
  for (std::size_t i = 0; i < greedy.size() && i < modest.size(); ++i)
    std::printf("%-4s w%d m%02d  %-28s %s\n", difficulty.c_str(), greedy[i].world, greedy[i].mission,
                cell(greedy[i]).c_str(), cell(modest[i]).c_str());
  std::fflush(stdout);
}

struct Players {
  Outcomes greedy, modest;
  Play::BattlePeaks peaks;
};

const char* difficultyName(Int difficulty) { return difficulty == 0 ? "easy" : "hard"; }

// Both players through every mission on the difficulty, the table printed
// (its label marks a changed strength).
Players playBoth(Int difficulty, Float strength_scale = 1.0f) {
  Players p;
  p.greedy = playAll(difficulty, Play::Style::Greedy, strength_scale, p.peaks);
  p.modest = playAll(difficulty, Play::Style::Modest, strength_scale, p.peaks);
  std::string label = difficultyName(difficulty);
  if (strength_scale != 1.0f) {
    char change[16];
    std::snprintf(change, sizeof(change), "%+.0f%%", 100.0 * (strength_scale - 1.0f));
    label += change;
  }
  printTable(label, p.greedy, p.modest);
  EXPECT_EQ(p.greedy.size(), static_cast<std::size_t>(kWorlds * kMissions));
  EXPECT_EQ(p.modest.size(), p.greedy.size());
  return p;
}

// A battle the run's clock stopped is lost for its length, not its defence.
void expectEveryBattleEnds(const Players& p, const std::string& label) {
  for (const Outcomes* outcomes : {&p.greedy, &p.modest})
    for (const auto& o : *outcomes)
      EXPECT_FALSE(o.timed_out) << label << (outcomes == &p.greedy ? " greedy" : " modest") << ": world " << o.world
                                << " mission " << o.mission << " still runs at the clock";
}

const Play::MissionOutcome& at(const Outcomes& outcomes, Int world, Int mission) {
  return outcomes[static_cast<std::size_t>(world * kMissions + mission)];
}

Int livesLost(const Play::MissionOutcome& o) { return o.lives_start - o.lives; }

Int losses(const Outcomes& outcomes, Int world) {
  const auto first = outcomes.begin() + world * kMissions;
  return static_cast<Int>(
      std::count_if(first, first + kMissions, [](const Play::MissionOutcome& o) { return !o.won; }));
}

// Easy's wins: every mission, the modest player's with lives to spare.
void expectEasyWins(const Players& p, const std::string& label) {
  for (const auto& o : p.greedy)
    EXPECT_TRUE(o.won) << label << " greedy: world " << o.world << " mission " << o.mission;
  for (const auto& o : p.modest) {
    EXPECT_TRUE(o.won) << label << " modest: world " << o.world << " mission " << o.mission;
    EXPECT_GE(o.lives, kModestLivesLeftOnEasy) << label << " modest: world " << o.world << " mission " << o.mission;
  }
}

// Hard's wins and losses: the greedy player wins every mission and loses
// lives in each of a world's last three; the modest one loses two a world
// but wins world 1's first.
void expectHardWinsAndLosses(const Players& p, const std::string& label) {
  for (const auto& o : p.greedy)
    EXPECT_TRUE(o.won) << label << " greedy: world " << o.world << " mission " << o.mission;
  for (Int world = 0; world < kWorlds; ++world) {
    for (Int mission = kMissions - kWorldEnd; mission < kMissions; ++mission)
      EXPECT_GT(livesLost(at(p.greedy, world, mission)), 0)
          << label << " greedy: world " << world << " mission " << mission;
    EXPECT_GE(losses(p.modest, world), kModestLossesOnHard) << label << " modest: world " << world;
  }
  EXPECT_TRUE(at(p.modest, 1, 0).won) << label << " modest: world 1 mission 0";
}

// What the battles made at once, recorded with the test's result (the
// table stays as it is) and held far below the bounds.
void expectPeaksFarBelowBounds(const Play::BattlePeaks& peaks) {
  const struct {
    const char* what;
    std::size_t peak, bound;
  } rows[] = {{"most_shots_in_flight", peaks.shots, cBulletsManager::kMaxBullets},
              {"most_spawned_effects", peaks.spawned, cExplodingManager::kMaxSpawned},
              {"most_created_effects", peaks.created, cExplodingManager::kMaxCreated},
              {"most_floating_texts", peaks.texts, cFloatingText::kMaxItems}};
  for (const auto& row : rows) {
    ::testing::Test::RecordProperty(row.what, static_cast<int>(row.peak));
    EXPECT_LE(row.peak * kBoundShare, row.bound) << row.what;
  }
}

TEST(Balance, OnEasyBothPlayersWinEverythingTheModestOneWithLivesToSpare) {
  const Players p = playBoth(0);
  ASSERT_FALSE(HasFailure());
  expectPeaksFarBelowBounds(p.peaks);
  expectEveryBattleEnds(p, "easy");
  expectEasyWins(p, "easy");
  const Outcomes& greedy = p.greedy;
  EXPECT_EQ(greedy.front().grade, 4);
  EXPECT_EQ(greedy.front().lives, greedy.front().lives_start);
  for (Int mission = 0; mission < kRootsUpgradedBy; ++mission)
    ASSERT_EQ(at(greedy, 0, mission).grade, 4) << "mission " << mission;
  EXPECT_EQ(at(greedy, 0, kRootsUpgradedBy).roots_upgraded, kTowerTypes);
  Int costly = 0;
  for (Int mission = 1; mission <= kEarlyMissions; ++mission) costly += livesLost(at(p.modest, 0, mission)) > 0;
  EXPECT_GE(costly, kEarlyMissionsCostingLives) << "the first missions cost the modest player nothing";
  for (Int world = 0; world < kWorlds; ++world)
    for (Int mission = 1; mission < kMissions; ++mission)
      EXPECT_LE(livesLost(at(p.modest, world, mission)),
                livesLost(at(p.modest, world, mission - 1)) + kModestLargestRiseOnEasy)
          << "modest: world " << world << " mission " << mission << " is a spike";
}

TEST(Balance, OnHardTheGreedyPlayerWinsEverythingOnARisingCurveAndTheModestOneLosesSome) {
  const Players p = playBoth(1);
  ASSERT_FALSE(HasFailure());
  expectPeaksFarBelowBounds(p.peaks);
  expectEveryBattleEnds(p, "hard");
  expectHardWinsAndLosses(p, "hard");
  const Outcomes& greedy = p.greedy;
  for (Int world = 0; world < kWorlds; ++world)
    for (Int mission = 1; mission < kMissions; ++mission)
      EXPECT_GE(livesLost(at(greedy, world, mission)), livesLost(at(greedy, world, mission - 1)) - kLargestDrop)
          << "greedy: world " << world << " mission " << mission << " is a valley after a spike";
  EXPECT_GE(livesLost(at(greedy, 1, 0)), livesLost(at(greedy, 0, kMissions - 1))) << "world 1 starts easier";
}

// The curve is not tuned on a knife edge: every mission a little weaker or
// stronger, on both difficulties, still gives the same wins and losses.
TEST(Balance, TheWinsAndLossesHoldWithEveryMissionSlightlyWeakerOrStronger) {
  for (const Float scale : {1.0f - kStrengthMargin, 1.0f + kStrengthMargin}) {
    const std::string change = scale < 1.0f ? " weaker" : " stronger";
    const Players easy = playBoth(0, scale);
    expectEveryBattleEnds(easy, "easy" + change);
    expectEasyWins(easy, "easy" + change);
    const Players hard = playBoth(1, scale);
    expectEveryBattleEnds(hard, "hard" + change);
    expectHardWinsAndLosses(hard, "hard" + change);
  }
}

// An enemy whose gun outreaches every tower that can hurt it stands still and
// shoots for ever. The Bastion is the one enemy made to outrange towers (the
// Bolt Tower and the Frost Lantern); every other gun is outreached by the
// first level of each tower type that hurts it, the Bastion by at least one.
TEST(Balance, NoEnemyOutrangesEveryTowerTypeThatHurtsIt) {
  Play::cReferencePlayer player(0, Play::Style::Greedy);
  cGame* battle = cGame::instance();
  ASSERT_NE(battle, nullptr);
  ASSERT_NE(g_towers_hierarchy, nullptr);
  constexpr UInt kBastion = 4;
  for (UInt type = 0; type < cEnemyManager::kTypeCount; ++type) {
    std::unique_ptr<cEnemyBase> enemy = battle->getEnemies()->createEnemy(type);
    ASSERT_TRUE(enemy && enemy->load(0xFFFFFFFFu)) << "enemy type " << type;
    Float reach = 0.0f;
    for (const auto& cannon : enemy->getCannons()) reach = std::max(reach, cannon->getAttackRadius());
    Float longest = 0.0f;
    std::vector<Int> outranged;
    for (Int tower = 0; tower < kTowerTypes; ++tower) {
      const cNode* root = g_towers_hierarchy->getTower(static_cast<UInt>(tower));
      ASSERT_NE(root, nullptr);
      if (root->getHitCoefficient(type) <= 0.0f) continue;
      longest = std::max(longest, root->getAttackRadius(0));
      if (root->getAttackRadius(0) < reach) outranged.push_back(tower);
    }
    EXPECT_LE(reach, longest) << "enemy type " << type << " outranges every tower type that hurts it";
    if (type != kBastion) {
      EXPECT_TRUE(outranged.empty()) << "enemy type " << type << " outranges a tower type";
    }
  }
}

}  // namespace
