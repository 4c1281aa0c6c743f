// The battlefield inside the whole game, on the data set: the mode machine
// loads it, the first mission starts paused, the HUD's toggles and menu
// button and a question answer through the pointer, and an undefended
// Beacon falls to the waves, which ends in the game-over dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/modemachine.h"
#include "battle_finders.h"
#include "common/appmode.h"
#include "common/explodingmanager.h"
#include "common/gamestate.h"
#include "common/gui/dialog.h"
#include "common/gui/pricebutton.h"
#include "common/gui/tooltip.h"
#include "common/profilekeys.h"
#include "common/towershierarchy.h"
#include "game/combat/towerbase.h"
#include "game/combat/towersmanager.h"
#include "game/controls/bar/towerslot.h"
#include "game/controls/dialogs/gameover.h"
#include "game/controls/dialogs/ingamemenu.h"
#include "game/controls/panzoom.h"
#include "game/controls/towerinfo.h"
#include "game/controls/towersbar.h"
#include "game/game.h"
#include "game/world/missionmanager.h"
#include "game/world/world.h"
#include "game_harness.h"
#include "road_cells.h"
#include "system/gfxrenderer.h"
#include "system/gui/guimanager.h"
#include "system/gui/guitext.h"
#include "tower_drag.h"
#include "widget_finder.h"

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

// The in-game menu whose layout is refused (more statics than their ids)
// opens as nothing: the HUD's menu button leaves the battle running, and the
// HUD answers as before, where the battle stood in a menu that never showed.
TEST(BattlefieldRefusedMenu, TheMenuButtonLeavesTheBattleRunning) {
  std::string statics;
  for (Int i = 0; i <= kDialogMaxStatics; ++i) statics += "<p/>";
  Harness::cGameHarness::Options options;
  options.files.emplace_back("game/in_game_menu.xml", "<d><static>" + statics + "</static></d>");
  Harness::cGameHarness game(options);
  BattleTest::addBattleFinders();
  game.setFps(60.0f);
  game.frames(3);
  switchMode(kModeBattlefield, true);
  game.frames(2);
  cGame* battle = cGame::instance();
  ASSERT_NE(battle, nullptr);
  game.tap("hud#3");
  ASSERT_FALSE(g_game_state->m_paused);
  game.tap("hud#1");
  EXPECT_FALSE(battle->getInGameMenu()->isVisible());
  EXPECT_EQ(battle->getPhase(), kPhasePlaying);
  EXPECT_FALSE(battle->isInputBlocked());
  const Float before = battle->getWorld()->getMissionManager()->getWaveTime();
  game.frames(30);
  EXPECT_GT(battle->getWorld()->getMissionManager()->getWaveTime(), before);
  game.tap("hud#3");
  EXPECT_TRUE(g_game_state->m_paused);
}

// While the heroes are managed the HUD stands still: its buttons take no
// press until the management view closes.
// The view zooms in up to twice: the effects' particles count their pixels
// at that zoom while the battle is shown, and at 1 again after it.
TEST_F(BattlefieldPlay, TheEffectsCountTheirPixelsAtTheLargestZoomOfTheView) {
  cGame* battle = cGame::instance();
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(battle->getPanZoom()->getMaximumZoom(), 2.0f);
  EXPECT_EQ(g_exploding_manager->getDrawScale(), 2.0f);
  switchMode(kModeSelection, true);
  m_game.frames(3);
  EXPECT_EQ(g_exploding_manager->getDrawScale(), 1.0f);
}

TEST_F(BattlefieldPlay, TheHudTakesNoPressWhileTheTowersAreManaged) {
  struct Case {
    const char* what;
    Bool managing;
    Bool paused_after;
    Int phase_after;
  };
  cGame* battle = cGame::instance();
  ASSERT_NE(battle, nullptr);
  for (const Case& c : {Case{"managing", true, true, kPhasePlaying}, Case{"fighting", false, false, kPhaseMenu}}) {
    g_game_state->m_manage_towers = c.managing;
    m_game.tap("hud#3");
    EXPECT_EQ(g_game_state->m_paused, c.paused_after) << c.what;
    m_game.tap("hud#1");
    EXPECT_EQ(battle->getPhase(), c.phase_after) << c.what;
  }
}

TEST_F(BattlefieldPlay, ThePauseTitleFitsAPauseInTheMiddleOfTheBattle) {
  cGame* battle = cGame::instance();
  ASSERT_NE(battle, nullptr);
  m_game.tap("hud#3");
  m_game.frames(120);
  m_game.tap("hud#3");
  ASSERT_TRUE(g_game_state->m_paused);
  auto* title = dynamic_cast<guiText*>(battle->getHud()->findById(kHudPauseTitle));
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(title->isVisible());
  EXPECT_EQ(title->getText().find(L"start"), WString::npos) << "the battle started long ago";
}

TEST_F(BattlefieldPlay, ATowerDraggedFromTheBarStandsWhereTheMouseLetsGo) {
  cGame* battle = cGame::instance();
  ASSERT_NE(battle, nullptr);
  cTowersBar& bar = *battle->getTowersBar();
  ASSERT_TRUE(m_game.waitFor([&bar] { return bar.isIdle() && bar.getMotion() == cTowersBar::kShown; }));
  const std::optional<Rect> button = Harness::widgetRect(bar.getTowerSlot(0));
  ASSERT_TRUE(button.has_value());
  const Vector2 cell = BattleTest::bestCells(*battle->getWorld(), 1).at(0);
  Vector2 release = cell;
  battle->getPanZoom()->worldToScreen(release);
  m_game.pointerDown(button->getCenter());
  m_game.frames(1);
  m_game.pointerMove(release);
  m_game.frames(2);
  m_game.pointerUp(release);
  m_game.frames(2);
  const std::vector<cTowerBase*> towers = battle->getTowers()->getTowers();
  ASSERT_EQ(towers.size(), 1u);
  EXPECT_EQ(towers.front()->getPosition().x, cell.x);
  EXPECT_EQ(towers.front()->getPosition().y, cell.y);
}

TEST_F(BattlefieldPlay, EveryButtonOfATowersPanelIsOnTheScreenWhereverTheTowerStands) {
  cGame* battle = cGame::instance();
  ASSERT_NE(battle, nullptr);
  const cWorld& world = *battle->getWorld();
  const Float size = static_cast<Float>(world.getCellSize());
  std::vector<Vector2> cells;
  for (Int row = 0; row < world.getRows(); ++row)
    for (Int column = 0; column < world.getColumns(); ++column) {
      const Vector2 at = world.getGridOrigin() +
                         Vector2((static_cast<Float>(column) + 0.5f) * size, (static_cast<Float>(row) + 0.5f) * size);
      if (world.isCellBuildable(column, row) && world.isBuildable(at)) cells.push_back(at);
    }
  ASSERT_FALSE(cells.empty());
  // The highest, lowest, leftmost and rightmost places a tower can take.
  auto by = [](auto key) { return [key](const Vector2& a, const Vector2& b) { return key(a) < key(b); }; };
  const auto y = [](const Vector2& v) { return v.y; };
  const auto x = [](const Vector2& v) { return v.x; };
  const Vector2 extremes[] = {*std::min_element(cells.begin(), cells.end(), by(y)),
                              *std::max_element(cells.begin(), cells.end(), by(y)),
                              *std::min_element(cells.begin(), cells.end(), by(x)),
                              *std::max_element(cells.begin(), cells.end(), by(x))};
  g_game_state->m_money = 5000;
  // The Bolt Tower's first two sublevels bought: its panel offers the next.
  g_game_state->setInt(formatProfileKey(kKeyTowerMaxSublevel, 0, 0), 2);
  g_towers_hierarchy->refreshMaxSublevels();
  for (const Vector2& cell : extremes) {
    SCOPED_TRACE(std::to_string(cell.x) + "," + std::to_string(cell.y));
    // Built where the mouse reaches, then standing on the cell (a cell under
    // the towers bar takes no drop).
    const Vector2 reachable = BattleTest::bestCells(world, 1).at(0);
    BattleTest::dropNewTower(m_game, *battle, 0, reachable);
    cTowerBase* tower = nullptr;
    for (cTowerBase* t : battle->getTowers()->getTowers())
      if (t->getPosition().x == reachable.x && t->getPosition().y == reachable.y) tower = t;
    ASSERT_NE(tower, nullptr);
    tower->setPosition(cell);
    // Able to upgrade and damaged: the upgrade and the repair show too.
    tower->setRecord(HeroSlotRecord{0, 1000.0f, 0, 0, ""});
    tower->hit(10.0f, cell);
    battle->getTowers()->select(tower);
    m_game.frames(2);
    Int shown = 0;
    for (Int id = cTowerInfo::kRepair; id <= cTowerInfo::kUpgradeRight; ++id) {
      const std::optional<Rect> rect = Harness::widgetRect(cTowerInfo::instance()->getButton(id));
      if (!rect) continue;
      ++shown;
      EXPECT_GE(rect->left, 0.0f) << id;
      EXPECT_GE(rect->top, 0.0f) << id;
      EXPECT_LE(rect->right, static_cast<Float>(g_screen_width)) << id;
      EXPECT_LE(rect->bottom, static_cast<Float>(g_screen_height)) << id;
    }
    EXPECT_EQ(shown, 3) << "repair, sell and the next level";
    battle->getTowers()->select(nullptr);
  }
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
