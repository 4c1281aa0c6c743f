// The two demonstrating steps in the first mission, on a tutorial file of
// the test's own: a wait of 0 restarts the hand on the update after the
// release, the deployment never shows (nor ends) when a tower stood before
// it was made, without its element it shows nothing yet ends, and the management's hand imitates the later of two
// equally experienced towers, moving at the deployment's default speed when its own element names none.
#include "game/controls/tutorial/tutorialdemonstration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/modemachine.h"
#include "common/appmode.h"
#include "common/gamestate.h"
#include "common/towershierarchy.h"
#include "game/combat/towerbase.h"
#include "game/combat/towersmanager.h"
#include "game/controls/bar/heroslots.h"
#include "game/controls/panzoom.h"
#include "game/controls/towersbar.h"
#include "game/controls/tutorial/tutorialmanager.h"
#include "game/game.h"
#include "game/world/world.h"
#include "game_harness.h"
#include "tower_drag.h"

namespace {

using Harness::cGameHarness;

const char* const kTutorialFile =
    "<tutorial>"
    "<tower_deployment speed=\"40\" timeout=\"0\" source_delta=\"-38 20\" target=\"416 352\">"
    "<pointer sprite=\"ui.pointer\" fps=\"12\" mode=\"1\"/></tower_deployment>"
    "<towers_management timeout=\"0\" target_delta=\"0 10\">"
    "<pointer sprite=\"ui.pointer\" fps=\"12\" mode=\"1\"/></towers_management>"
    "</tutorial>";

// The centres of the first buildable cells of the mission, row by row,
// below the towers bar (a mouse's drop on a cell under it lands on the bar).
std::vector<Vector2> freeCells(const cWorld& world, std::size_t count) {
  std::vector<Vector2> cells;
  const Float cell = static_cast<Float>(world.getCellSize());
  for (Int row = 2; row < world.getRows(); ++row) {
    for (Int column = 0; column < world.getColumns() && cells.size() < count; column += 2) {
      const Vector2 at = world.getGridOrigin() +
                         Vector2((static_cast<Float>(column) + 0.5f) * cell, (static_cast<Float>(row) + 0.5f) * cell);
      if (world.isCellBuildable(column, row) && world.isBuildable(at)) cells.push_back(at);
    }
  }
  return cells;
}

cTutorialManager& tutorial() { return *dynamic_cast<cTutorialManager*>(g_game_state->getTutorialManager()); }

class TutorialDemonstration : public ::testing::Test {
 protected:
  // The first mission as a fresh profile opens it, the tutorial's file
  // replaced.
  cGame& open(const char* tutorial_file = kTutorialFile) {
    cGameHarness::Options options;
    options.files = {{"help/tutorial.xml", tutorial_file}};
    m_game = std::make_unique<cGameHarness>(options);
    m_game->setFps(60.0f);
    m_game->frames(3);
    switchMode(kModeBattlefield, true);
    m_game->frames(2);
    cGame* battle = cGame::instance();
    EXPECT_NE(battle, nullptr);
    return *battle;
  }

  // A new tower of type 0 dragged onto the cell (the towers bar's press
  // stood in for by the drag it starts), its experience set.
  cTowerBase* standTower(cGame& battle, const Vector2& cell, Float experience) {
    BattleTest::dropNewTower(*m_game, battle, 0, cell);
    const std::vector<cTowerBase*> towers = battle.getTowers()->getTowers();
    EXPECT_FALSE(towers.empty());
    if (towers.empty()) return nullptr;
    towers.back()->setRecord(HeroSlotRecord{0, experience, 0, 0, ""});
    return towers.back();
  }

  std::unique_ptr<cGameHarness> m_game;
};

TEST_F(TutorialDemonstration, AWaitOfZeroRestartsTheHandOnTheUpdateAfterTheRelease) {
  open();
  auto* hand = dynamic_cast<cTutorialDemonstration*>(tutorial().findStep(kTutorialDeployment));
  ASSERT_NE(hand, nullptr);
  EXPECT_FLOAT_EQ(hand->getTimeout(), 0.0f);
  std::vector<Int> phases;
  for (int frame = 0; frame < 600 && phases.size() < 12; ++frame) {
    m_game->frames(1);
    if (hand->getState() == cTutorial::kShowing) phases.push_back(hand->getPhase());
    if (!phases.empty() && phases.back() == cTutorialDemonstration::kPress && phases.size() > 2 &&
        phases[phases.size() - 2] == cTutorialDemonstration::kRestart)
      break;
  }
  ASSERT_GE(phases.size(), 3u);
  EXPECT_EQ(phases[phases.size() - 3], cTutorialDemonstration::kWait) << "one update of waiting";
  EXPECT_EQ(phases[phases.size() - 2], cTutorialDemonstration::kRestart);
  EXPECT_EQ(phases.back(), cTutorialDemonstration::kPress);
  EXPECT_EQ(std::count(phases.begin(), phases.end(), cTutorialDemonstration::kWait), 1);
}

TEST_F(TutorialDemonstration, TheDeploymentMadeWhileATowerStandsNeverShowsNorEnds) {
  cGame& battle = open();
  tutorial().removeStep(kTutorialDeployment);
  standTower(battle, freeCells(*battle.getWorld(), 1).at(0), 0.0f);
  ASSERT_EQ(battle.getTowers()->getTowerCount(), 1);
  cTutorial* step = tutorial().createStep(kTutorialDeployment);
  ASSERT_NE(step, nullptr);
  m_game->frames(120);
  EXPECT_EQ(tutorial().findStep(kTutorialDeployment), step);
  EXPECT_EQ(step->getState(), cTutorial::kStarted);
  EXPECT_FALSE(tutorial().isStepDone(kTutorialDeployment));
}

TEST_F(TutorialDemonstration, WithoutItsElementTheDeploymentShowsNothingYetEndsWhenATowerStands) {
  cGame& battle = open("<tutorial/>");
  auto* hand = dynamic_cast<cTutorialDemonstration*>(tutorial().findStep(kTutorialDeployment));
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(hand->getPointer(), nullptr);
  EXPECT_FLOAT_EQ(hand->getSpeed(), 50.0f);
  m_game->frames(30);
  EXPECT_FALSE(tutorial().isStepDone(kTutorialDeployment));
  standTower(battle, freeCells(*battle.getWorld(), 1).at(0), 0.0f);
  m_game->frames(30);
  EXPECT_TRUE(tutorial().isStepDone(kTutorialDeployment));
}

TEST_F(TutorialDemonstration, TheManagementImitatesTheLaterOfTwoEquallyExperiencedTowers) {
  cGame& battle = open();
  const std::vector<Vector2> cells = freeCells(*battle.getWorld(), 2);
  ASSERT_EQ(cells.size(), 2u);
  standTower(battle, cells[0], 80.0f);
  const cTowerBase* later = standTower(battle, cells[1], 80.0f);
  ASSERT_EQ(battle.getTowers()->getTowerCount(), 2);
  ASSERT_EQ(battle.getTowers()->getTowers().back(), later);
  battle.getTowersBar()->setManagement(true);
  auto* hand = dynamic_cast<cTutorialDemonstration*>(tutorial().createStep(kTutorialManagement));
  ASSERT_NE(hand, nullptr);
  EXPECT_FLOAT_EQ(hand->getSpeed(), 50.0f) << "no speed of its own";
  m_game->frames(2);
  ASSERT_EQ(hand->getState(), cTutorial::kShowing);
  Vector2 source = later->getPosition();
  battle.getPanZoom()->worldToScreen(source);
  EXPECT_EQ(hand->getSource(), source);
  ASSERT_NE(hand->getTower(), nullptr);
  EXPECT_EQ(hand->getTower()->getType(), later->getType());
  EXPECT_EQ(battle.getTowers()->getTowerCount(), 2) << "the carried tower is no part of the battle";
}

}  // namespace
