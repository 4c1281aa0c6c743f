// The battlefield inside the whole game, on the data set: the mode machine
// loads it, the first mission starts paused, and an undefended Beacon falls
// to the waves, which ends in the game-over dialog.
#include <gtest/gtest.h>

#include "app/modemachine.h"
#include "common/appmode.h"
#include "common/gamestate.h"
#include "game/game.h"
#include "game/gameover.h"
#include "game/world/world.h"
#include "game_harness.h"

namespace {

TEST(BattlefieldPlay, AnUndefendedFirstMissionIsLostToItsWaves) {
  Harness::cGameHarness game;
  game.setFps(60.0f);
  game.frames(3);
  switchMode(kModeBattlefield, true);
  game.frames(2);
  cGame* battle = cGame::instance();
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(getAppMode(), kModeBattlefield);
  EXPECT_EQ(battle->getPhase(), kPhasePlaying);
  EXPECT_TRUE(g_game_state->m_paused);
  EXPECT_EQ(g_game_state->m_money, 200);
  EXPECT_EQ(g_game_state->m_lives, 20);
  EXPECT_EQ(battle->getWorld()->getWaveCount(), 5);

  battle->setPaused(false);
  battle->setSpeedUpChecked(true);
  battle->setSpeedUp(true);
  // Frames of 50 ms at six times the speed: 0.3 s of battle each.
  game.setFrameTime(0.05f);
  Int frames = 0;
  while (battle->getPhase() < kPhaseLost && frames < 4000) {
    game.frames(1);
    ++frames;
  }
  EXPECT_EQ(g_game_state->m_lives, 0);
  EXPECT_EQ(battle->getPhase(), kPhaseLost);
  game.frames(2);
  EXPECT_EQ(battle->getPhase(), kPhaseGameOver);
  EXPECT_TRUE(battle->getGameOver()->isVisible());
  EXPECT_EQ(g_game_state->getInt("world_0_mission_0_state", 0), 0);
}

}  // namespace
