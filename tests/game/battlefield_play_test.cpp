// The battlefield inside the whole game, on the data set: the mode machine
// loads it, the first mission starts paused, the HUD's toggles and menu
// button and a question answer through the pointer, and an undefended
// Beacon falls to the waves, which ends in the game-over dialog.
#include <gtest/gtest.h>

#include "app/modemachine.h"
#include "battle_finders.h"
#include "common/appmode.h"
#include "common/gamestate.h"
#include "common/gui/dialog.h"
#include "common/gui/tooltip.h"
#include "game/controls/dialogs/gameover.h"
#include "game/controls/dialogs/ingamemenu.h"
#include "game/game.h"
#include "game/world/world.h"
#include "game_harness.h"
#include "system/gui/guimanager.h"

namespace {

class BattlefieldPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    BattleTest::addBattleFinders();
    m_game.setFps(60.0f);
    m_game.frames(3);
    switchMode(kModeBattlefield, true);
    m_game.frames(2);
  }

  Harness::cGameHarness m_game;
};

TEST_F(BattlefieldPlay, TheFirstMissionStartsPausedAndTheHudAnswersThePointer) {
  cGame* battle = cGame::instance();
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(battle->getPhase(), kPhasePlaying);
  EXPECT_TRUE(g_game_state->m_paused);
  EXPECT_TRUE(battle->getHud()->findById(kHudPauseTitle)->isVisible());
  EXPECT_EQ(g_game_state->m_money, 200);
  EXPECT_EQ(battle->getWorld()->getWaveCount(), 5);

  ASSERT_NE(g_tool_tip, nullptr);
  const UInt waiting = g_tool_tip->getQueueLength();
  battle->highlightPauseButton(true);
  EXPECT_EQ(g_tool_tip->getQueueLength(), waiting + 1);
  battle->highlightPauseButton(false);

  m_game.tap("hud#3");
  EXPECT_FALSE(g_game_state->m_paused);
  EXPECT_FALSE(battle->getHud()->findById(kHudPauseTitle)->isVisible());
  m_game.tap("hud#4");
  EXPECT_TRUE(g_game_state->m_speed_up);
  m_game.tap("hud#3");
  EXPECT_TRUE(g_game_state->m_paused);
  EXPECT_FALSE(g_game_state->m_speed_up);

  m_game.tap("hud#1");
  EXPECT_EQ(g_tool_tip->getQueueLength(), 0u);
  EXPECT_EQ(battle->getPhase(), kPhaseMenu);
  EXPECT_TRUE(battle->getInGameMenu()->isVisible());
  // The menu's exit button asks first; the player stays.
  battle->getInGameMenu()->setVisible(false);
  battle->showExitConfirmation();
  ASSERT_NE(battle->getConfirmation(), nullptr);
  EXPECT_TRUE(battle->isInputBlocked());
  m_game.tap("confirmation.btnright");
  EXPECT_EQ(battle->getConfirmation(), nullptr);
  EXPECT_EQ(battle->getPhase(), kPhasePlaying);
  EXPECT_EQ(getAppMode(), kModeBattlefield);

  battle->showExitToSelectionConfirmation();
  m_game.tap("confirmation.btnleft");
  m_game.frames(2);
  EXPECT_EQ(getAppMode(), kModeSelection);
  EXPECT_EQ(cGame::instance(), nullptr);
}

TEST_F(BattlefieldPlay, AnUndefendedFirstMissionIsLostToItsWaves) {
  cGame* battle = cGame::instance();
  ASSERT_NE(battle, nullptr);
  battle->setPaused(false);
  battle->setSpeedUpChecked(true);
  battle->setSpeedUp(true);
  // Frames of 50 ms at six times the speed: 0.3 s of battle each.
  m_game.setFrameTime(0.05f);
  Int frames = 0;
  while (battle->getPhase() < kPhaseLost && frames < 4000) {
    m_game.frames(1);
    ++frames;
  }
  EXPECT_EQ(g_game_state->m_lives, 0);
  EXPECT_EQ(battle->getPhase(), kPhaseLost);
  m_game.frames(2);
  EXPECT_EQ(battle->getPhase(), kPhaseGameOver);
  EXPECT_TRUE(battle->getGameOver()->isVisible());
  EXPECT_EQ(g_game_state->getInt("world_0_mission_0_state", 0), 0);
}

}  // namespace
