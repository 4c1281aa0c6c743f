// The tutorial as a new player meets it in the first mission of the data
// set, everything done through the pointer: the deployment's hand cycling
// from the towers bar to the field until the player drags a tower from the
// bar, the pause toggle's hint until the player unpauses, and after the win
// the management's hand until the player drags a tower into the first hero
// slot. Every step finished is in the profile: after the program starts
// anew none of them shows again, and the hero kept in the slot is placed in
// the next battle, its slot empty until the mission is restarted or the
// program quit. (A new player's Bolt Tower cannot be upgraded before the
// shop opens its next sublevel, so the upgrade and repair hints are tried
// in tutorialtowerhint_test.cpp.) The shipped data read clean on the way.
//
// The selection screen's taps and the in-game menu's restart are stood in
// for by the calls they make.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/modemachine.h"
#include "battle_finders.h"
#include "common/appmode.h"
#include "common/gamestate.h"
#include "common/gui/tooltip.h"
#include "frontend_finder.h"
#include "game/combat/towerbase.h"
#include "game/combat/towersmanager.h"
#include "game/controls/bar/heroslots.h"
#include "game/controls/bar/towerheroslot.h"
#include "game/controls/bar/towerslot.h"
#include "game/controls/hud/collectherotowers.h"
#include "game/controls/panzoom.h"
#include "game/controls/towersbar.h"
#include "game/controls/tutorial/tutorial.h"
#include "game/controls/tutorial/tutorialdemonstration.h"
#include "game/controls/tutorial/tutorialmanager.h"
#include "game/game.h"
#include "game/world/path.h"
#include "game/world/world.h"
#include "game_harness.h"
#include "log_capture.h"
#include "math/random.h"
#include "road_cells.h"
#include "system/gui/guibutton.h"
#include "tower_drag.h"
#include "widget_finder.h"

namespace {

using Harness::cGameHarness;

constexpr Float kTipTimeout = 0.8f;  // required_timeout of common/tooltip.xml

cTutorialManager* tutorial() {
  return g_game_state ? dynamic_cast<cTutorialManager*>(g_game_state->getTutorialManager()) : nullptr;
}

Int stepState(Int type) {
  const cTutorial* step = tutorial() ? tutorial()->findStep(type) : nullptr;
  return step ? step->getState() : -1;
}

// The middle of the points around its icon position where the slot takes
// the pointer; nothing when it takes none.
std::optional<Vector2> slotCentre(cTowerHeroSlot* slot) {
  if (!slot || !slot->isVisible()) return std::nullopt;
  Vector2 near;
  slot->getIconPosition(near);
  Vector2 sum;
  Int hits = 0;
  for (Float dy = -80.0f; dy <= 80.0f; dy += 2.0f) {
    for (Float dx = -80.0f; dx <= 80.0f; dx += 2.0f) {
      if (!slot->hitTest(near + Vector2(dx, dy))) continue;
      sum = sum + near + Vector2(dx, dy);
      ++hits;
    }
  }
  if (hits == 0) return std::nullopt;
  return Vector2(sum.x / static_cast<Float>(hits), sum.y / static_cast<Float>(hits));
}

Vector2 toScreen(cGame& battle, Vector2 point) {
  battle.getPanZoom()->worldToScreen(point);
  return point;
}

class TutorialMission : public ::testing::Test {
 protected:
  void SetUp() override {
    Harness::addFrontEndFinders();
    Harness::addDialogFinders();
    BattleTest::addBattleFinders();
  }

  void tap(const std::string& query) {
    m_game->tap(query);
    m_game->frames(1);
  }

  // The frames a shown hint needs before a tap may dismiss it.
  void letTheHintStand() { m_game->frames(static_cast<int>(kTipTimeout * 60.0f) + 2); }

  // Splash, the player's creation, play and the comics, then the first
  // mission of the first world.
  cGame& newPlayerInTheFirstMission() {
    m_game = std::make_unique<cGameHarness>();
    m_game->setFps(60.0f);
    m_game->frames(3);
    EXPECT_TRUE(m_game->toMainMenu());
    m_game->createPlayer("Novice");
    tap("btnplay");
    EXPECT_TRUE(m_game->waitFor([] { return getAppMode() == kModeSelection && getAppState() == kStateRunning; }));
    return openMission(0);
  }

  cGame& openMission(Int mission) {
    randomSeed(20261214);
    g_game_state->m_world = 0;
    g_game_state->m_mission = mission;
    switchMode(kModeBattlefield, true);
    EXPECT_TRUE(m_game->waitFor([] { return getAppMode() == kModeBattlefield && cGame::instance(); }));
    m_game->frames(2);
    return *cGame::instance();
  }

  // The towers bar's button of the type pressed, the held pointer moved off
  // it (the drag starts) and on to where the tower lands on the cell.
  void dragFromBar(cGame& battle, const Vector2& cell) {
    cTowersBar* bar = battle.getTowersBar();
    ASSERT_TRUE(m_game->waitFor([bar] { return bar->isIdle(); }, 300)) << "the bar is back in place";
    const std::optional<Rect> button = Harness::widgetRect(battle.getTowersBar()->getTowerSlot(0));
    ASSERT_TRUE(button.has_value());
    BattleTest::dragTo(*m_game, battle, button->getCenter(), cell);
  }

  // Hero slot 1's tower dragged onto the tutorial's cell.
  void placeHero(cGame& battle, UInt level) {
    const std::optional<Vector2> slot = slotCentre(battle.getTowersBar()->getHeroSlots()->getSlot(1));
    ASSERT_TRUE(slot.has_value()) << "an occupied slot shows in battle";
    BattleTest::dragTo(*m_game, battle, *slot, Vector2(416.0f, 352.0f));
    ASSERT_EQ(battle.getTowers()->getTowerCount(), 1);
    EXPECT_EQ(battle.getTowers()->getTowers().front()->getLevel(), level);
    EXPECT_EQ(g_game_state->getHeroSlot(1).m_type, -1) << "placed, the slot is empty";
    EXPECT_EQ(tutorial()->getStepCount(), 0u);
  }

  std::unique_ptr<cGameHarness> m_game;
};

TEST_F(TutorialMission, ANewPlayerIsGuidedThroughTheFirstMissionOnceAndTheHeroKeptIsPlacedNextTime) {
  Harness::cLogCapture log;
  cGame& battle = newPlayerInTheFirstMission();
  ASSERT_NE(tutorial(), nullptr);
  EXPECT_EQ(tutorial()->getDoneMask(), 0u);
  ASSERT_NE(tutorial()->findStep(kTutorialDeployment), nullptr);
  ASSERT_EQ(stepState(kTutorialUnpause), cTutorial::kStarted) << "nothing to unpause before a tower stands";

  // The hand presses on the Bolt Tower's button, carries the tower to the
  // field, lets go, waits and starts again, as long as no tower stands.
  auto* hand = dynamic_cast<cTutorialDemonstration*>(tutorial()->findStep(kTutorialDeployment));
  ASSERT_NE(hand, nullptr);
  ASSERT_TRUE(m_game->waitFor([hand] { return hand->getState() == cTutorial::kShowing; }, 120));
  ASSERT_NE(hand->getPointer(), nullptr);
  ASSERT_NE(hand->getTower(), nullptr);
  EXPECT_EQ(battle.getTowers()->getTowerCount(), 0) << "the carried tower is no part of the battle";
  std::vector<Int> phases{hand->getPhase()};
  Float nearest = (hand->getPointerPosition() - hand->getSource()).getLength();
  const Vector2 target(416.0f, 352.0f);  // tower_deployment's target in help/tutorial.xml
  for (int frame = 0; frame < 600 && phases.size() < 6; ++frame) {
    m_game->frames(1);
    if (hand->getPhase() != phases.back()) phases.push_back(hand->getPhase());
    if (hand->getPhase() == cTutorialDemonstration::kRelease)
      nearest = std::min(nearest, (hand->getPointerPosition() - toScreen(battle, target)).getLength());
  }
  EXPECT_EQ(phases, (std::vector<Int>{0, 1, 2, 3, 4, 0}));
  EXPECT_LT(nearest, 0.01f) << "the hand lets go on the target";
  EXPECT_EQ(stepState(kTutorialUnpause), cTutorial::kStarted) << "nothing to unpause before a tower stands";

  // A press anywhere hides the hand at once; it comes back at the bar's
  // button once the pointer has stayed released for the timeout.
  const Vector2 empty = toScreen(battle, target);
  m_game->pointerDown(empty);
  m_game->frames(3);
  EXPECT_FALSE(hand->isVisible());
  EXPECT_EQ(hand->getPhase(), cTutorialDemonstration::kWait);
  m_game->pointerUp(empty);
  m_game->frames(1);
  EXPECT_FALSE(hand->isVisible());
  ASSERT_TRUE(m_game->waitFor([hand] { return hand->isVisible(); }, 150));
  EXPECT_EQ(hand->getPhase(), cTutorialDemonstration::kPress);
  EXPECT_EQ(hand->getPointerPosition(), hand->getSource());

  // The player drags a Bolt Tower from the bar; the step ends once the
  // tower stands.
  dragFromBar(battle, target);
  ASSERT_EQ(battle.getTowers()->getTowerCount(), 1);
  EXPECT_TRUE(m_game->waitFor([] { return tutorial()->isStepDone(kTutorialDeployment); }, 120));
  EXPECT_EQ(tutorial()->findStep(kTutorialDeployment), nullptr);

  // The pause toggle glows with its hint; the player builds two more towers
  // first, then lets the battle run.
  m_game->frames(1);
  EXPECT_EQ(stepState(kTutorialUnpause), cTutorial::kShowing);
  letTheHintStand();
  EXPECT_TRUE(g_tool_tip->isShowing());
  for (const Vector2& cell : BattleTest::bestCells(*battle.getWorld(), 2, {target})) dragFromBar(battle, cell);
  ASSERT_EQ(battle.getTowers()->getTowerCount(), 3) << g_game_state->m_money;
  EXPECT_EQ(stepState(kTutorialUnpause), cTutorial::kShowing);
  tap("hud#3");
  EXPECT_FALSE(g_game_state->m_paused);
  EXPECT_TRUE(tutorial()->isStepDone(kTutorialUnpause));
  tap("hud#4");

  // The battle to its end at six times the speed.
  m_game->setFrameTime(0.05f);
  ASSERT_TRUE(m_game->waitFor(
      [&battle] { return battle.getPhase() == kPhaseManagement || battle.getPhase() == kPhaseGameOver; }, 6000));
  m_game->setFrameTime(1.0f / 60.0f);
  ASSERT_EQ(battle.getPhase(), kPhaseManagement);

  // The management, once the result banners are gone: the hand carries the
  // most experienced tower to the first hero slot, under the slot's hint.
  EXPECT_TRUE(battle.getBanners()->isShowing());
  ASSERT_TRUE(m_game->waitFor(
      [&battle] {
        EXPECT_TRUE(!battle.getBanners()->isShowing() || !tutorial()->findStep(kTutorialManagement));
        return !battle.getBanners()->isShowing();
      },
      600));
  cTutorialDemonstration* keeper = nullptr;
  ASSERT_TRUE(m_game->waitFor(
      [&keeper] {
        keeper = dynamic_cast<cTutorialDemonstration*>(tutorial()->findStep(kTutorialManagement));
        return keeper && keeper->getState() == cTutorial::kShowing;
      },
      120));
  cHeroSlots* slots = battle.getTowersBar()->getHeroSlots();
  ASSERT_NE(slots, nullptr);
  const std::optional<Vector2> slot = slotCentre(slots->getSlot(1));
  ASSERT_TRUE(slot.has_value());
  letTheHintStand();
  EXPECT_TRUE(g_tool_tip->isShowing());
  ASSERT_TRUE(m_game->waitFor([keeper] { return keeper->getPhase() == cTutorialDemonstration::kRelease; }, 600));
  EXPECT_EQ(keeper->getPointerPosition(), keeper->getTarget());
  EXPECT_NE(slots->getSlot(1)->getPreview(), nullptr) << "the slot previews the carried tower";

  cTowerBase* hero = nullptr;
  for (cTowerBase* tower : battle.getTowers()->getTowers())
    if (!hero || tower->getExperience() >= hero->getExperience()) hero = tower;
  ASSERT_NE(hero, nullptr);
  const HeroSlotRecord record = hero->getRecord();
  const UInt hero_level = hero->getLevel();
  const Vector2 from = toScreen(battle, hero->getPosition());
  // The player's first drag, with the hint still up, does what it shows;
  // the press takes the hand's preview away with the hand.
  m_game->pointerDown(from);
  m_game->frames(1);
  EXPECT_FALSE(keeper->isVisible());
  EXPECT_EQ(slots->getSlot(1)->getPreview(), nullptr) << "nothing looks stored while the tower stands";
  m_game->pointerMove(from + Vector2(0.0f, 12.0f));
  m_game->frames(1);
  m_game->pointerMove(*slot);
  m_game->frames(2);
  m_game->pointerUp(*slot);
  m_game->frames(2);
  EXPECT_TRUE(slots->wasTowerStored());
  EXPECT_TRUE(tutorial()->isStepDone(kTutorialManagement));
  EXPECT_EQ(battle.getTowers()->getTowerCount(), 2);
  EXPECT_EQ(g_game_state->getHeroSlot(1).m_type, 0);

  // Done with the heroes: the next mission's dialog, the progress saved.
  ASSERT_TRUE(battle.getTowersBar()->getDoneButton());
  m_game->tap(*Harness::widgetRect(battle.getTowersBar()->getDoneButton()));
  ASSERT_TRUE(m_game->waitFor([&battle] { return battle.getPhase() == kPhaseNextMission; }, 120));
  const UInt done = tutorial()->getDoneMask();
  const UInt guided = (1u << kTutorialDeployment) | (1u << kTutorialUnpause) | (1u << kTutorialManagement);
  EXPECT_EQ(done & guided, guided);
  for (const std::string& line : log.faults()) ADD_FAILURE() << "logged: " << line;
  const HeroSlotRecord kept = g_game_state->getHeroSlot(1);
  EXPECT_EQ(kept.m_type, record.m_type);
  EXPECT_EQ(kept.m_sublevel, record.m_sublevel);
  EXPECT_EQ(kept.m_depth, record.m_depth);
  m_game.reset();

  // The program starts anew: nothing of the tutorial shows in the first
  // mission again, and the hero waits in its slot.
  cGameHarness::Options again;
  again.fresh_folders = false;
  m_game = std::make_unique<cGameHarness>(again);
  m_game->setFps(60.0f);
  m_game->frames(3);
  ASSERT_NE(tutorial(), nullptr);
  EXPECT_EQ(g_game_state->getInt("tutorial_already_shown", 0), static_cast<Int>(done));
  EXPECT_EQ(tutorial()->getDoneMask(), done);
  EXPECT_EQ(g_game_state->getHeroSlot(1), kept);
  cGame& replay = openMission(0);
  m_game->frames(120);
  EXPECT_EQ(tutorial()->getStepCount(), 0u);
  EXPECT_EQ(stepState(kTutorialDeployment), -1);
  EXPECT_EQ(stepState(kTutorialUnpause), -1);

  // The hero from its slot onto the field: it keeps its level, and its slot
  // is empty while it stands. Restarting the mission gives it back, and so
  // does quitting the program (its exit confirmation) with the hero on the
  // field.
  placeHero(replay, hero_level);
  replay.restartMission();
  m_game->frames(2);
  EXPECT_EQ(g_game_state->getHeroSlot(1), kept) << "a restarted mission gives its hero back";
  EXPECT_EQ(replay.getTowers()->getTowerCount(), 0);
  placeHero(replay, hero_level);
  m_game->requestClose();
  m_game->frames(1);
  const std::optional<Rect> quit = m_game->find("btnleft");
  ASSERT_TRUE(quit.has_value()) << "the exit confirmation";
  m_game->tap(*quit);
  m_game->frames(2);
  EXPECT_TRUE(m_game->ended());
  m_game.reset();
  m_game = std::make_unique<cGameHarness>(again);
  m_game->frames(3);
  EXPECT_EQ(g_game_state->getHeroSlot(1), kept) << "quitting in battle gives the hero back";
}

}  // namespace
