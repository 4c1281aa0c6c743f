// The first mission of the data set played whole inside the game: towers
// dragged onto the field through the pointer, one upgraded, the waves
// fought to the win and graded into the profile; the same mission lost
// undefended with nothing graded; and a replay with the same seeds and
// inputs that ends exactly as the first play. After the win the banners
// pass, the management ends and the next-mission dialog's button leads to
// the mission selection; after the loss the game-over dialog's button
// leads to the main menu.
//
// The towers bar and the tower info panel are not part of this test: their
// press on a tower type, on the upgrade button and on the management's done
// button are stood in for by the calls they make (startDrag, upgrade,
// setManagement).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/modemachine.h"
#include "battle_finders.h"
#include "common/appmode.h"
#include "common/gamestate.h"
#include "common/node.h"
#include "common/profilekeys.h"
#include "dialog_finders.h"
#include "game/combat/towerbase.h"
#include "game/dialogs/gameover.h"
#include "game/dialogs/nextmission.h"
#include "game/game.h"
#include "game/hud/collectherotowers.h"
#include "game/panzoom.h"
#include "game/towersbar.h"
#include "game/towersmanager.h"
#include "game/world/path.h"
#include "game/world/world.h"
#include "game_harness.h"
#include "math/random.h"

namespace {

constexpr Float kDragOffsetY = -48.0f;  // floating_tower_delta_ipad of towers.xml
constexpr Float kBoltRange = 140.0f;

struct Outcome {
  Int phase = -1;
  Int money = 0;
  Int lives = 0;
  Int kills = 0;
  Int spent = 0;
  Int towers = 0;
  Int lost_phases = 0;

  Bool operator==(const Outcome& o) const {
    return phase == o.phase && money == o.money && lives == o.lives && kills == o.kills && spent == o.spent &&
           towers == o.towers;
  }
};

// The buildable cell centres that see most of road 0 within a Bolt Tower's
// range, best first.
std::vector<Vector2> bestCells(const cWorld& world, std::size_t count) {
  const cPath* road = world.findPath(0);
  std::vector<std::pair<Int, Vector2>> scored;
  const Float cell = static_cast<Float>(world.getCellSize());
  for (Int row = 0; row < world.getRows(); ++row) {
    for (Int column = 0; column < world.getColumns(); ++column) {
      const Vector2 centre = world.getGridOrigin() + Vector2((static_cast<Float>(column) + 0.5f) * cell,
                                                             (static_cast<Float>(row) + 0.5f) * cell);
      if (!world.isCellBuildable(column, row) || !world.isBuildable(centre)) continue;
      Int seen = 0;
      for (const Vector2& sample : road->getSamples()) seen += (sample - centre).getLength() < kBoltRange;
      scored.emplace_back(seen, centre);
    }
  }
  std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<Vector2> cells;
  for (std::size_t i = 0; i < scored.size() && i < count; ++i) cells.push_back(scored[i].second);
  return cells;
}

class WholeMission : public ::testing::Test {
 protected:
  // Boots the game with both random streams seeded and opens world 0
  // mission 0 (paused, as every mission starts).
  cGame& open() {
    BattleTest::addBattleFinders();
    BattleTest::addDialogFinders();
    m_game = std::make_unique<Harness::cGameHarness>();
    m_game->setFps(60.0f);
    m_game->frames(3);
    randomSeed(20261214);
    switchMode(kModeBattlefield, true);
    m_game->frames(2);
    cGame* battle = cGame::instance();
    EXPECT_NE(battle, nullptr);
    return *battle;
  }

  // Drags a new tower of the type so that it lands on the cell centre: the
  // pointer goes down, the drag starts (the bar's press), the pointer moves
  // and is released.
  void dragTower(cGame& battle, Int type, const Vector2& centre) {
    const Float zoom = battle.getPanZoom()->getZoom();
    Vector2 screen = centre - Vector2(0.0f, kDragOffsetY / zoom);
    battle.getPanZoom()->worldToScreen(screen);
    m_game->pointerDown(screen + Vector2(4.0f, 4.0f));
    m_game->frames(1);
    battle.getTowers()->startDrag(type, kDragNewTower);
    m_game->pointerMove(screen);
    m_game->frames(2);
    m_game->pointerUp(screen);
    m_game->frames(2);
  }

  // Unpauses at six times the speed and plays until the battle ends, the
  // first tower upgraded (the panel's button) once the money allows.
  Outcome fight(cGame& battle, Bool upgrade) {
    battle.setPaused(false);
    battle.setSpeedUpChecked(true);
    battle.setSpeedUp(true);
    m_game->setFrameTime(0.05f);
    Outcome outcome;
    Bool upgraded = !upgrade;
    Int previous = battle.getPhase();
    for (Int frames = 0; frames < 6000; ++frames) {
      m_game->frames(1);
      const Int phase = battle.getPhase();
      if (phase == kPhaseLost && previous != kPhaseLost) ++outcome.lost_phases;
      previous = phase;
      if (phase == kPhaseManagement || phase == kPhaseGameOver) break;
      cTowersManager* towers = battle.getTowers();
      if (!upgraded && towers->getTowerCount() > 0) {
        cTowerBase* first = towers->getTowers().front();
        if (g_game_state->m_money >= first->getNode()->getPrice(1)) upgraded = towers->upgrade(first, true);
      }
    }
    EXPECT_TRUE(upgraded) << "one tower was upgraded";
    outcome.phase = battle.getPhase();
    outcome.money = g_game_state->m_money;
    outcome.lives = g_game_state->m_lives;
    outcome.kills = g_game_state->m_enemies_killed;
    outcome.spent = g_game_state->m_towers_spent;
    outcome.towers = battle.getTowers()->getTowersBuilt();
    return outcome;
  }

  Outcome playDefended() {
    cGame& battle = open();
    const std::vector<Vector2> cells = bestCells(*battle.getWorld(), 3);
    EXPECT_EQ(cells.size(), 3u);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      dragTower(battle, 0, cells[i]);
      EXPECT_EQ(battle.getTowers()->getTowerCount(), static_cast<Int>(i + 1)) << "tower " << i;
    }
    EXPECT_EQ(g_game_state->m_money, 200 - 3 * 60);
    return fight(battle, true);
  }

  void tap(const std::string& what) {
    const std::optional<Rect> at = m_game->find(what);
    ASSERT_TRUE(at.has_value()) << what;
    m_game->tap(*at);
  }

  // Frames until the banners are gone; false when they stay.
  Bool passBanners(const cGame& battle) {
    for (Int frames = 0; frames < 400; ++frames) {
      if (!battle.getBanners()->isShowing()) return true;
      m_game->frames(1);
    }
    return false;
  }

  std::unique_ptr<Harness::cGameHarness> m_game;
};

TEST_F(WholeMission, ThreeBoltTowersWinTheFirstMissionAndItIsGraded) {
  const Outcome outcome = playDefended();
  ASSERT_EQ(outcome.phase, kPhaseManagement);
  EXPECT_GT(outcome.lives, 0);
  EXPECT_EQ(outcome.kills, 57);
  const Int grade = outcome.lives == 20 ? 4 : outcome.lives >= 15 ? 3 : 2;
  cGameState& state = *g_game_state;
  EXPECT_EQ(state.getInt(formatProfileKey(kKeyMissionState, 0, 0), 0), grade);
  const Int stars = grade == 4 ? 5 : grade == 3 ? 3 : 2;
  EXPECT_EQ(state.getInt(formatProfileKey(kKeyMissionStars, 0, 0), 0), stars);
  EXPECT_EQ(state.getInt(formatProfileKey(kKeyWorldStars, 0), 0), stars);
  EXPECT_EQ(state.getInt("shop_money", 0), stars);
  EXPECT_EQ(state.getInt(formatProfileKey(kKeyMissionScore, 0, 0), 0),
            outcome.kills + outcome.spent + outcome.money + outcome.towers);
  EXPECT_EQ(state.getInt(formatProfileKey(kKeyMissionState, 0, 1), 0), 1) << "the next mission is open";
}

TEST_F(WholeMission, AfterTheWinTheNextMissionDialogLeadsToTheMissionSelection) {
  ASSERT_EQ(playDefended().phase, kPhaseManagement);
  cGame& battle = *cGame::instance();
  EXPECT_EQ(battle.getBanners()->getState(), cCollectHeroTowers::kFadingIn) << "mission over comes first";
  ASSERT_TRUE(passBanners(battle));
  EXPECT_EQ(battle.getPhase(), kPhaseManagement);
  // The management's done button; towers stood, so the heroes are asked for.
  battle.getTowersBar()->setManagement(false);
  m_game->frames(1);
  tap("confirmation.btnleft");
  EXPECT_EQ(battle.getPhase(), kPhaseNextMission);
  ASSERT_TRUE(battle.getNextMission()->isVisible());
  EXPECT_EQ(battle.getNextMission()->getResult().m_kills, 57);
  tap("next_mission.btnmissionselector");
  m_game->frames(2);
  EXPECT_EQ(getAppMode(), kModeSelection);
  EXPECT_EQ(cGame::instance(), nullptr);
}

TEST_F(WholeMission, AnUndefendedMissionIsLostOnceAndNothingIsGraded) {
  cGame& battle = open();
  const Outcome outcome = fight(battle, false);
  EXPECT_EQ(outcome.phase, kPhaseGameOver);
  EXPECT_EQ(outcome.lives, 0);
  EXPECT_EQ(outcome.lost_phases, 1);
  m_game->frames(30);
  EXPECT_EQ(battle.getPhase(), kPhaseGameOver);
  cGameState& state = *g_game_state;
  EXPECT_EQ(state.getInt(formatProfileKey(kKeyMissionState, 0, 0), 0), 0);
  EXPECT_EQ(state.getInt(formatProfileKey(kKeyMissionStars, 0, 0), 0), 0);
  EXPECT_EQ(state.getInt(formatProfileKey(kKeyWorldStars, 0), 0), 0);
  EXPECT_EQ(state.getInt(formatProfileKey(kKeyMissionState, 0, 1), 0), 0);

  ASSERT_TRUE(battle.getGameOver()->isVisible());
  tap("game_over.btnmainmenu");
  m_game->frames(2);
  EXPECT_EQ(getAppMode(), kModeMainMenu);
  EXPECT_EQ(cGame::instance(), nullptr);
}

TEST_F(WholeMission, AReplayWithTheSameSeedsAndInputsEndsTheSame) {
  const Outcome first = playDefended();
  m_game.reset();
  const Outcome second = playDefended();
  EXPECT_EQ(first.phase, kPhaseManagement);
  EXPECT_TRUE(first == second) << "money " << first.money << "/" << second.money << ", lives " << first.lives << "/"
                               << second.lives << ", kills " << first.kills << "/" << second.kills;
}

}  // namespace
