// The battlefield's questions answered through the pointer on the data set:
// leaving for the main menu or the mission selection, restarting, selling
// the selected tower (and selling when the panel no longer shows one), and
// the heroes' question after a win, declined and asked again.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/modemachine.h"
#include "battle_finders.h"
#include "common/appmode.h"
#include "common/gamestate.h"
#include "common/gui/dialog.h"
#include "game/combat/towerbase.h"
#include "game/combat/towersmanager.h"
#include "game/controls/hud/collectherotowers.h"
#include "game/controls/towersbar.h"
#include "game/game.h"
#include "game/world/missionmanager.h"
#include "game/world/world.h"
#include "game_harness.h"
#include "tower_drag.h"

namespace {

class Confirmations : public ::testing::Test {
 protected:
  void SetUp() override { boot(); }

  // The game started afresh on the first mission.
  void boot() {
    BattleTest::addBattleFinders();
    m_game.reset();
    m_game = std::make_unique<Harness::cGameHarness>();
    m_game->setFps(60.0f);
    m_game->frames(3);
    switchMode(kModeBattlefield, true);
    m_game->frames(2);
    ASSERT_NE(cGame::instance(), nullptr);
  }

  cGame& battle() { return *cGame::instance(); }

  // Half a second of battle, so that a restart shows.
  void play() {
    battle().setPaused(false);
    m_game->frames(30);
    ASSERT_GT(battle().getWorld()->getMissionManager()->getWaveTime(), 0.0f);
  }

  // A Bolt Tower dragged onto the first buildable cell below the towers bar
  // (a mouse's drop on a cell under it lands on the bar).
  cTowerBase* buildTower() {
    const cWorld& world = *battle().getWorld();
    const Float cell = static_cast<Float>(world.getCellSize());
    for (Int row = 2; row < world.getRows(); ++row)
      for (Int column = 0; column < world.getColumns(); ++column) {
        const Vector2 centre = world.getGridOrigin() + Vector2((static_cast<Float>(column) + 0.5f) * cell,
                                                               (static_cast<Float>(row) + 0.5f) * cell);
        if (!world.isCellBuildable(column, row) || !world.isBuildable(centre)) continue;
        BattleTest::dropNewTower(*m_game, battle(), 0, centre);
        return battle().getTowers()->getTowerCount() == 1 ? battle().getTowers()->getTowers().front() : nullptr;
      }
    return nullptr;
  }

  std::unique_ptr<Harness::cGameHarness> m_game;
};

TEST_F(Confirmations, LeavingAndRestartingHappenOnYesAndNoGoesBackToTheBattle) {
  struct Case {
    const char* name;
    void (cGame::*ask)();
    const char* button;
    Int mode;
    Bool restarted;
  };
  const Case cases[] = {
      {"exit, yes", &cGame::showExitConfirmation, "confirmation.btnleft", kModeMainMenu, false},
      {"exit, no", &cGame::showExitConfirmation, "confirmation.btnright", kModeBattlefield, false},
      {"selection, yes", &cGame::showExitToSelectionConfirmation, "confirmation.btnleft", kModeSelection, false},
      {"selection, no", &cGame::showExitToSelectionConfirmation, "confirmation.btnright", kModeBattlefield, false},
      {"restart, yes", &cGame::showRestartConfirmation, "confirmation.btnleft", kModeBattlefield, true},
      {"restart, no", &cGame::showRestartConfirmation, "confirmation.btnright", kModeBattlefield, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boot();
    play();
    battle().setPaused(true);
    const Int start_money = g_game_state->m_money;
    g_game_state->m_money = 7;
    // The in-game menu has hidden itself by the time its buttons ask.
    (battle().*c.ask)();
    ASSERT_NE(battle().getConfirmation(), nullptr);
    const Float wave_time = battle().getWorld()->getMissionManager()->getWaveTime();
    m_game->tap(c.button);
    m_game->frames(2);
    EXPECT_EQ(getAppMode(), c.mode);
    if (c.mode != kModeBattlefield) {
      EXPECT_EQ(cGame::instance(), nullptr);
      continue;
    }
    EXPECT_EQ(battle().getConfirmation(), nullptr);
    EXPECT_EQ(battle().getPhase(), kPhasePlaying);
    EXPECT_EQ(g_game_state->m_money, c.restarted ? start_money : 7);
    const Float now = battle().getWorld()->getMissionManager()->getWaveTime();
    if (c.restarted)
      EXPECT_FLOAT_EQ(now, 0.0f);
    else
      EXPECT_FLOAT_EQ(now, wave_time) << "the battle stays paused as it was";
  }
}

TEST_F(Confirmations, SellingPaysTheSelectedTowersValueOnYesOnly) {
  cTowerBase* tower = buildTower();
  ASSERT_NE(tower, nullptr);
  const Int money = g_game_state->m_money;
  const Int value = tower->getSellValue();
  ASSERT_GT(value, 0);

  battle().getTowers()->select(tower);
  battle().showSellConfirmation();
  m_game->tap("confirmation.btnright");
  EXPECT_EQ(battle().getConfirmation(), nullptr);
  EXPECT_EQ(battle().getTowers()->getTowerCount(), 1);
  EXPECT_EQ(g_game_state->m_money, money);

  battle().getTowers()->select(tower);
  battle().showSellConfirmation();
  m_game->tap("confirmation.btnleft");
  EXPECT_EQ(battle().getTowers()->getTowerCount(), 0);
  EXPECT_EQ(g_game_state->m_money, money + value);
}

TEST_F(Confirmations, SellingWhenThePanelShowsNoTowerPaysNothing) {
  cTowerBase* tower = buildTower();
  ASSERT_NE(tower, nullptr);
  const Int money = g_game_state->m_money;
  battle().getTowers()->select(tower);
  battle().showSellConfirmation();
  battle().getTowers()->select(nullptr);
  m_game->tap("confirmation.btnleft");
  EXPECT_EQ(battle().getConfirmation(), nullptr);
  EXPECT_EQ(battle().getTowers()->getTowerCount(), 1);
  EXPECT_EQ(g_game_state->m_money, money);
}

TEST_F(Confirmations, DecliningTheHeroesQuestionGoesBackToTheManagementWhichAsksAgain) {
  // A tower stands, so closing the management asks whether the heroes are done.
  ASSERT_NE(buildTower(), nullptr);
  battle().endBattle(kBattleWon);
  ASSERT_EQ(battle().getPhase(), kPhaseManagement);
  for (Int ask = 0; ask < 2; ++ask) {
    SCOPED_TRACE(ask);
    battle().getTowersBar()->setManagement(false);
    m_game->frames(1);
    ASSERT_NE(battle().getConfirmation(), nullptr);
    m_game->tap(ask == 0 ? "confirmation.btnright" : "confirmation.btnleft");
    m_game->frames(1);
    if (ask > 0) break;
    EXPECT_EQ(battle().getPhase(), kPhaseManagement);
    EXPECT_FALSE(battle().getBanners()->isShowing());
  }
  EXPECT_EQ(battle().getConfirmation(), nullptr);
  EXPECT_EQ(battle().getPhase(), kPhaseNextMission);
}

}  // namespace
