// A new player's first win seen from the selection screen and spent in the
// shop, on the data set: from the splash through the player's creation and
// the comics to the world strip, the first world and its first mission
// tapped, the mission won with three Bolt Towers, the grid showing its grade
// and the next mission open, the stars won buying the Bolt Tower's next
// sublevel, and the purchase found again after the program starts anew.
//
// The next-mission dialog that leads back to the grid is not part of this
// test: the battlefield's answer "mission selection" is stood in for by the
// switch the mode machine makes for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../game/road_cells.h"
#include "../game/tower_drag.h"
#include "app/modemachine.h"
#include "app/selectionscreen.h"
#include "app/shopscreen.h"
#include "common/appmode.h"
#include "common/gamestate.h"
#include "common/gui/pricebutton.h"
#include "common/node.h"
#include "common/profilekeys.h"
#include "common/towershierarchy.h"
#include "frontend_finder.h"
#include "game/combat/towerbase.h"
#include "game/combat/towersmanager.h"
#include "game/game.h"
#include "game/world/path.h"
#include "game/world/world.h"
#include "game_harness.h"
#include "log_capture.h"
#include "math/random.h"
#include "missionselector/missionbutton.h"
#include "missionselector/missionselector.h"
#include "missionselector/worldicon.h"
#include "missionselector/worldselector.h"
#include "selection_finder.h"
#include "shop/page_tower.h"
#include "system/gfxanimation2.h"
#include "system/gui/guimanager.h"
#include "widget_finder.h"

namespace {

using Harness::cGameHarness;

void openSelection(Int sub_screen) {
  ModeEntry entry;
  entry.m_sub_screen = sub_screen;
  getScreen(kModeSelection)->enter(entry);
  switchMode(kModeSelection, true);
}

class MissionToShop : public ::testing::Test {
 protected:
  // Splash, the player's creation in the menu, play, the comics: the world
  // strip as a new player first sees it.
  void toWorlds() {
    m_game->frames(3);
    ASSERT_TRUE(m_game->toMainMenu());
    m_game->createPlayer("Keeper");
    m_game->tap("btnplay");
    ASSERT_TRUE(m_game->waitFor([] { return getAppMode() == kModeSelection && getAppState() == kStateRunning; }));
    m_game->frames(1);
  }

  // A new tower of the type dragged onto the cell centre (the bar's press
  // stood in for by the drag it starts).
  void dragTower(cGame& battle, const Vector2& centre) { BattleTest::dropNewTower(*m_game, battle, 0, centre); }

  // Three Bolt Towers, one upgraded when the money allows, at six times the
  // speed until the battle ends.
  Int win(cGame& battle) {
    for (const Vector2& cell : BattleTest::bestCells(*battle.getWorld(), 3)) dragTower(battle, cell);
    EXPECT_EQ(battle.getTowers()->getTowerCount(), 3);
    battle.setPaused(false);
    battle.setSpeedUpChecked(true);
    battle.setSpeedUp(true);
    m_game->setFrameTime(0.05f);
    Bool upgraded = false;
    for (Int frames = 0; frames < 6000; ++frames) {
      m_game->frames(1);
      if (battle.getPhase() == kPhaseManagement || battle.getPhase() == kPhaseGameOver) break;
      cTowersManager* towers = battle.getTowers();
      if (!upgraded && g_game_state->m_money >= towers->getTowers().front()->getNode()->getPrice(1))
        upgraded = towers->upgrade(towers->getTowers().front(), true);
    }
    m_game->setFrameTime(1.0f / 60.0f);
    return battle.getPhase();
  }

  std::unique_ptr<cGameHarness> m_game;
};

TEST_F(MissionToShop, TheFirstWinShowsOnTheGridAndItsStarsBuyAnUpgradeKeptAfterARestart) {
  Harness::addSelectionFinders();
  Harness::addFrontEndFinders();
  m_game = std::make_unique<cGameHarness>();
  m_game->setFps(60.0f);
  toWorlds();
  ASSERT_EQ(Harness::selectionScreen()->getSubScreen(), cSelectionManager::kWorlds);
  randomSeed(20261214);
  m_game->tap("world:0");
  m_game->frames(1);
  m_game->tap("mission:0");
  m_game->frames(2);
  ASSERT_EQ(getAppMode(), kModeBattlefield);
  cGame* battle = cGame::instance();
  ASSERT_NE(battle, nullptr);
  ASSERT_EQ(win(*battle), kPhaseManagement);
  const Int grade = g_game_state->getInt(formatProfileKey(kKeyMissionState, 0, 0), 0);
  EXPECT_GE(grade, 2);
  const Int stars = g_game_state->m_stars;
  ASSERT_GE(stars, 4) << "the first win pays for the Bolt Tower's second sublevel";

  openSelection(kMissionSelector);
  m_game->frames(2);
  ASSERT_EQ(getAppMode(), kModeSelection);
  ASSERT_EQ(Harness::selectionScreen()->getSubScreen(), cSelectionManager::kMissions);
  guiManager* icons = Harness::selectionScreen()->missionSelector()->icons();
  EXPECT_EQ(dynamic_cast<cMissionButton*>(icons->findById(1))->getState(), grade);
  EXPECT_EQ(dynamic_cast<cMissionButton*>(icons->findById(2))->getState(), cMissionButton::kOpen);
  EXPECT_EQ(dynamic_cast<cMissionButton*>(icons->findById(3))->getState(), cMissionButton::kLocked);

  Harness::cLogCapture log;
  m_game->tap("btnshop");
  m_game->frames(2);
  ASSERT_EQ(getAppMode(), kModeShop);
  ASSERT_TRUE(Harness::shopScreen()->isVisible());
  EXPECT_EQ(Harness::shopScreen()->page()->buyButton()->getPrice(), 4);
  m_game->tap("buy");
  EXPECT_EQ(g_game_state->m_stars, stars - 4);
  EXPECT_EQ(g_towers_hierarchy->getTower(0)->getMaxSublevel(), 2);
  m_game->tap("close");
  m_game->frames(1);
  EXPECT_EQ(getAppMode(), kModeSelection);
  EXPECT_EQ(Harness::selectionScreen()->getSubScreen(), cSelectionManager::kMissions);  // not loaded again
  for (const std::string& line : log.faults()) ADD_FAILURE() << "logged: " << line;
  m_game.reset();

  cGameHarness::Options again;
  again.fresh_folders = false;
  m_game = std::make_unique<cGameHarness>(again);
  m_game->frames(3);
  EXPECT_EQ(g_game_state->m_stars, stars - 4);
  EXPECT_EQ(g_game_state->getInt(formatProfileKey(kKeyTowerMaxSublevel, 0, 0), 0), 2);
  EXPECT_EQ(g_game_state->getInt(formatProfileKey(kKeyMissionState, 0, 0), 0), grade);
}

}  // namespace
