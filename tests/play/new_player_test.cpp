// A new player's first missions from the program's start, on the data set
// and through the pointer: the splash tapped away, the player "Tester"
// typed in, play, the comics, the first world and its first mission tapped;
// three Bolt Towers dragged from the towers bar, the pause toggle tapped
// and the speed-up on until the mission is won; the banners, the
// management and the heroes' question passed, the next-mission dialog's
// next button, the shop buying the Bolt Tower's second sublevel with the
// stars won, and the second mission on the battlefield. Nothing on the way
// logs an error, a warning or a file not found, and every text shown comes
// from the string table, numbers and the player's name.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/modemachine.h"
#include "battle_finders.h"
#include "common/appmode.h"
#include "common/gamestate.h"
#include "common/node.h"
#include "common/profilekeys.h"
#include "common/towershierarchy.h"
#include "dialog_finders.h"
#include "frontend_finder.h"
#include "game/combat/towersmanager.h"
#include "game/controls/bar/towerslot.h"
#include "game/controls/dialogs/nextmission.h"
#include "game/controls/hud/collectherotowers.h"
#include "game/controls/towersbar.h"
#include "game/game.h"
#include "game/world/path.h"
#include "game/world/world.h"
#include "game_harness.h"
#include "log_capture.h"
#include "math/random.h"
#include "profile_files.h"
#include "road_cells.h"
#include "selection_finder.h"
#include "string_dump.h"
#include "tower_drag.h"
#include "widget_finder.h"

namespace {

using Harness::cGameHarness;

constexpr Int kBolt = 0;
constexpr Int kFirstMissionStars = 6;  // grade 4 of world 0 mission 0
constexpr Int kSecondSublevelPrice = 4;

class NewPlayer : public ::testing::Test {
 protected:
  void SetUp() override {
    Harness::addFrontEndFinders();
    Harness::addSelectionFinders();
    BattleTest::addBattleFinders();
    BattleTest::addDialogFinders();
  }

  void tap(const std::string& query) {
    m_game->tap(query);
    m_game->frames(1);
  }

  // The towers bar's Bolt Tower button pressed, the held pointer moved off
  // it and on to where the tower lands on the cell.
  void dragFromBar(cGame& battle, const Vector2& cell) {
    cTowersBar* bar = battle.getTowersBar();
    ASSERT_TRUE(m_game->waitFor([bar] { return bar->isIdle(); }, 300)) << "the bar is back in place";
    const std::optional<Rect> button = Harness::widgetRect(bar->getTowerSlot(kBolt));
    ASSERT_TRUE(button.has_value());
    BattleTest::dragTo(*m_game, battle, button->getCenter(), cell);
  }

  // The pause toggle tapped whenever the battle stands (the start, and each
  // tutorial hint that pauses it), the speed-up once, until the battle ends.
  Int fight(cGame& battle) {
    for (Int frames = 0; frames < 8000; ++frames) {
      const Int phase = battle.getPhase();
      if (phase == kPhaseManagement || phase >= kPhaseLost) break;
      if (phase == kPhasePlaying && g_game_state->m_paused) {
        tap("hud#3");
        if (!g_game_state->m_speed_up) tap("hud#4");
        m_game->setFrameTime(0.05f);
      }
      m_game->frames(1);
    }
    m_game->setFrameTime(1.0f / 60.0f);
    return battle.getPhase();
  }

  std::unique_ptr<cGameHarness> m_game;
};

TEST_F(NewPlayer, PlaysFromTheStartThroughTheFirstWinAndTheShopIntoTheSecondMissionWithACleanLog) {
  Harness::cLogCapture log;
  cGameHarness::Options options;
  options.dump_strings = true;
  m_game = std::make_unique<cGameHarness>(options);
  m_game->setFps(60.0f);
  m_game->frames(3);
  ASSERT_TRUE(m_game->toMainMenu());
  m_game->createPlayer("Tester");
  tap("btnplay");
  ASSERT_TRUE(m_game->waitFor([this] {
    if (getAppMode() == kModeSelection && getAppState() == kStateRunning) return true;
    if (getAppMode() == kModeComics && getAppState() == kStateRunning) m_game->tap(Vector2(900.0f, 700.0f));
    return false;
  }));
  m_game->frames(1);
  randomSeed(20261214);
  tap("world:0");
  tap("mission:0");
  ASSERT_TRUE(m_game->waitFor([] { return getAppMode() == kModeBattlefield && cGame::instance(); }));
  m_game->frames(2);
  cGame& battle = *cGame::instance();
  EXPECT_EQ(g_game_state->m_money, 200);

  for (const Vector2& cell : BattleTest::bestCells(*battle.getWorld(), 3)) dragFromBar(battle, cell);
  ASSERT_EQ(battle.getTowers()->getTowerCount(), 3);
  ASSERT_EQ(fight(battle), kPhaseManagement);

  cGameState& state = *g_game_state;
  EXPECT_EQ(state.m_lives, 20);
  EXPECT_EQ(state.getInt(formatProfileKey(kKeyMissionState, 0, 0), 0), 4);
  EXPECT_EQ(state.getInt(formatProfileKey(kKeyMissionStars, 0, 0), 0), kFirstMissionStars);
  EXPECT_EQ(state.m_stars, kFirstMissionStars);
  EXPECT_EQ(state.getInt(formatProfileKey(kKeyMissionState, 0, 1), 0), 1) << "the second mission is open";

  // The banners, the management's end and the heroes' question.
  ASSERT_TRUE(m_game->waitFor([&battle] { return !battle.getBanners()->isShowing(); }, 600));
  battle.getTowersBar()->setManagement(false);
  m_game->frames(1);
  if (battle.getConfirmation()) tap("confirmation.btnleft");
  ASSERT_TRUE(m_game->waitFor([&battle] { return battle.getPhase() == kPhaseNextMission; }, 60));
  tap("next_mission.btnright");
  ASSERT_TRUE(m_game->waitFor([] { return getAppMode() == kModeShop && getAppState() == kStateRunning; }, 120));
  m_game->frames(2);
  tap("buy");
  EXPECT_EQ(state.m_stars, kFirstMissionStars - kSecondSublevelPrice);
  EXPECT_EQ(g_towers_hierarchy->getTower(kBolt)->getMaxSublevel(), 2);
  tap("close");
  ASSERT_TRUE(m_game->waitFor([] { return getAppMode() == kModeBattlefield && getAppState() == kStateRunning; }, 120));
  m_game->frames(2);
  ASSERT_EQ(cGame::instance(), &battle) << "the battlefield stays loaded under the shop";
  EXPECT_EQ(state.m_world, 0);
  EXPECT_EQ(state.m_mission, 1);
  EXPECT_EQ(battle.getPhase(), kPhasePlaying);
  EXPECT_TRUE(state.m_paused) << "every mission starts paused";
  EXPECT_EQ(battle.getTowers()->getTowerCount(), 0);

  // What the profile holds on disk.
  const std::string folder = m_game->writablePath();
  EXPECT_EQ(Harness::currentUser(folder), "Tester");
  const auto stored = Harness::storedValues(folder, "Tester");
  const auto grade = stored.find(formatProfileKey(kKeyMissionState, 0, 0));
  ASSERT_NE(grade, stored.end()) << "the grade is written";
  EXPECT_EQ(grade->second.text, "4");

  for (const std::string& line : log.faults()) ADD_FAILURE() << "logged: " << line;

  // Every text shown came from the string table: what the dump holds is
  // numbers, the player's name and texts the game built from translations.
  const std::vector<std::string> translations = Harness::tableTranslations();
  ASSERT_FALSE(translations.empty());
  m_game.reset();
  const auto dumped = Harness::dumpedStrings(folder);
  ASSERT_TRUE(dumped.has_value()) << "the game ends by writing the dump";
  for (const std::string& text : Harness::notFromTable(*dumped, translations, {"Tester"}))
    ADD_FAILURE() << "untranslated: \"" << text << '"';
}

}  // namespace
