// The first mission of the data set played whole inside the game, as a
// player plays it through the pointer on the screen: the HUD's toggle
// unpauses, towers are dragged from the towers bar onto the field, one is
// tapped and upgraded with its panel's button, the waves are fought to the
// win, and the grades are found in the profile after the program starts
// anew; the same mission lost undefended with nothing graded; and a replay
// with the same seeds and inputs that ends exactly as the first play. After
// the win the banners pass, the towers management's hint is tapped away,
// its done button pressed and the heroes question answered; the next-mission
// dialog's button leads to the mission selection; after the loss the
// game-over dialog's button leads to the main menu.
//
// A new player's Bolt Tower has no sublevel to upgrade to: the player here
// has bought its second sublevel in the shop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/modemachine.h"
#include "battle_finders.h"
#include "common/appmode.h"
#include "common/gamestate.h"
#include "common/gui/pricebutton.h"
#include "common/gui/tooltip.h"
#include "common/node.h"
#include "common/profilekeys.h"
#include "dialog_finders.h"
#include "frontend_finder.h"
#include "game/combat/towerbase.h"
#include "game/combat/towersmanager.h"
#include "game/controls/bar/towerslot.h"
#include "game/controls/dialogs/gameover.h"
#include "game/controls/dialogs/nextmission.h"
#include "game/controls/hud/collectherotowers.h"
#include "game/controls/panzoom.h"
#include "game/controls/towerinfo.h"
#include "game/controls/towersbar.h"
#include "game/game.h"
#include "game/world/path.h"
#include "game/world/world.h"
#include "game_harness.h"
#include "math/random.h"
#include "profile_files.h"
#include "road_cells.h"
#include "tower_drag.h"
#include "widget_finder.h"

namespace {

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

class WholeMission : public ::testing::Test {
 protected:
  // Boots the game with both random streams seeded and opens world 0
  // mission 0 (paused, as every mission starts) for a player who bought the
  // Bolt Tower's second sublevel; with `named`, one created in the main
  // menu, whose progress is kept in the files.
  cGame& open(Bool named = false) {
    BattleTest::addBattleFinders();
    BattleTest::addDialogFinders();
    m_game = std::make_unique<Harness::cGameHarness>();
    m_game->setFps(60.0f);
    m_game->frames(3);
    if (named) createPlayer();
    g_game_state->setInt(formatProfileKey(kKeyTowerMaxSublevel, 0, 0), 2);
    randomSeed(20261214);
    switchMode(kModeBattlefield, true);
    m_game->frames(2);
    cGame* battle = cGame::instance();
    EXPECT_NE(battle, nullptr);
    return *battle;
  }

  // The splash hurried out with taps and a player named in the main menu's
  // creation dialog.
  void createPlayer() {
    Harness::addFrontEndFinders();
    ASSERT_TRUE(m_game->toMainMenu());
    m_game->createPlayer("Keeper");
    ASSERT_EQ(Harness::currentUser(m_game->writablePath()), "Keeper");
  }

  // Presses the type's button on the towers bar, moves the held pointer to
  // where the dragged tower stands on the cell centre and releases it.
  void dragTower(cGame& battle, Int type, const Vector2& centre) {
    cTowersBar& bar = *battle.getTowersBar();
    ASSERT_TRUE(m_game->waitFor([&bar] { return bar.isIdle() && bar.getMotion() == cTowersBar::kShown; }));
    const std::optional<Rect> button = Harness::widgetRect(bar.getTowerSlot(static_cast<UInt>(type)));
    ASSERT_TRUE(button.has_value()) << "tower button " << type;
    const Vector2 screen = BattleTest::dropPoint(battle, centre);
    m_game->pointerDown(button->getCenter());
    m_game->frames(1);
    EXPECT_TRUE(bar.isTipShown()) << "the press shows the type's tip";
    m_game->pointerMove(screen);
    m_game->frames(2);
    EXPECT_TRUE(battle.getTowers()->isDragging());
    m_game->pointerUp(screen);
    m_game->frames(2);
  }

  // Taps the tower to open its panel, then the panel's next-level button;
  // true when the tower rose a level.
  Bool upgradeThroughThePanel(cGame& battle, cTowerBase& tower) {
    const UInt level = tower.getLevel();
    Vector2 at = tower.getPosition();
    battle.getPanZoom()->worldToScreen(at);
    m_game->tap(at);
    cTowerInfo& panel = *cTowerInfo::instance();
    EXPECT_EQ(panel.getTower(), &tower) << "the tap selects the tower";
    const std::optional<Rect> button = Harness::widgetRect(panel.getButton(cTowerInfo::kUpgradeNext));
    EXPECT_TRUE(button.has_value()) << "the panel offers the next level";
    if (!button) return false;
    m_game->tap(*button);
    return tower.getLevel() == level + 1;
  }

  // The HUD's pause toggle, then its speed-up toggle: six times the speed.
  void playOn() {
    m_game->tap("hud#" + std::to_string(kHudPause));
    EXPECT_FALSE(g_game_state->m_paused);
    m_game->tap("hud#" + std::to_string(kHudSpeedUp));
    EXPECT_TRUE(g_game_state->m_speed_up);
  }

  // Plays until the battle ends; with `upgrade`, the first tower that may
  // (one that has fired enough) is upgraded through its panel as soon as the
  // money allows. The upgrade tutorial pauses the battle at that moment; the
  // player plays on.
  Outcome fight(cGame& battle, Bool upgrade) {
    playOn();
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
      if (phase != kPhasePlaying) continue;
      cTowersManager* towers = battle.getTowers();
      for (cTowerBase* tower : upgraded ? std::vector<cTowerBase*>() : towers->getTowers())
        if (tower->canUpgrade() && g_game_state->m_money >= tower->getNode()->getPrice(tower->getLevel() + 1)) {
          upgraded = upgradeThroughThePanel(battle, *tower);
          break;
        }
      if (g_game_state->m_paused) playOn();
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

  Outcome playDefended(Bool named = false) {
    cGame& battle = open(named);
    const std::vector<Vector2> cells = BattleTest::bestCells(*battle.getWorld(), 3);
    EXPECT_EQ(cells.size(), 3u);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      dragTower(battle, 0, cells[i]);
      EXPECT_EQ(battle.getTowers()->getTowerCount(), static_cast<Int>(i + 1)) << "tower " << i;
    }
    EXPECT_EQ(g_game_state->m_money, 200 - 3 * 60);
    return fight(battle, true);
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

TEST_F(WholeMission, ThreeBoltTowersWinTheFirstMissionAndItsGradeIsFoundAfterARestart) {
  const Outcome outcome = playDefended(true);
  ASSERT_EQ(outcome.phase, kPhaseManagement);
  EXPECT_GT(outcome.lives, 0);
  EXPECT_EQ(outcome.kills, 57);
  const Int grade = outcome.lives == 20 ? 4 : outcome.lives >= 15 ? 3 : 2;
  m_game.reset();

  Harness::cGameHarness::Options again;
  again.fresh_folders = false;
  m_game = std::make_unique<Harness::cGameHarness>(again);
  m_game->frames(3);
  cGameState& state = *g_game_state;
  EXPECT_EQ(state.getInt(formatProfileKey(kKeyMissionState, 0, 0), 0), grade);
  const Int stars = grade == 4 ? 6 : grade == 3 ? 4 : 2;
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
  // The management's hint (the hero slots') holds the screen until a tap;
  // then the done button, and since towers stood the heroes are asked for.
  // The battle's upgrade hint stands before it while no tap has closed it
  // (the tower was tapped as the hint came up, too soon to close it) and
  // takes a tap of its own.
  constexpr UInt kHeroSlotHint = 5;
  ASSERT_NE(g_tool_tip, nullptr);
  for (Int taps = 0; taps < 2 && !g_tool_tip->isTipShown(kHeroSlotHint); ++taps) {
    ASSERT_TRUE(m_game->waitFor([] { return g_tool_tip->isShowing(); }));
    m_game->frames(20);  // frames of 50 ms: a blocking hint takes a tap once it stood 0.8 s
    m_game->tap(Vector2(500.0f, 400.0f));
    m_game->frames(1);
  }
  EXPECT_TRUE(g_tool_tip->isTipShown(kHeroSlotHint));
  EXPECT_TRUE(m_game->waitFor([] { return !g_tool_tip->isShowing(); }, 20));
  const std::optional<Rect> done = Harness::widgetRect(battle.getTowersBar()->getDoneButton());
  ASSERT_TRUE(done.has_value());
  m_game->tap(*done);
  m_game->frames(1);
  m_game->tap("confirmation.btnleft");
  EXPECT_EQ(battle.getPhase(), kPhaseNextMission);
  ASSERT_TRUE(battle.getNextMission()->isVisible());
  EXPECT_EQ(battle.getNextMission()->getResult().m_kills, 57);
  m_game->tap("next_mission.btnmissionselector");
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
  m_game->tap("game_over.btnmainmenu");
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
