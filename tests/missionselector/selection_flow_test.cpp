// The selection screen inside the whole game, on the data set: the world
// strip and the mission grid as a new player meets them, picked by tapping
// where the layout placed the icons, up to the battlefield of the chosen
// mission; and back from the battlefield through the in-game menu's
// question, where neither the answering tap nor a hold begun before the grid
// showed chooses a mission.
#include <gtest/gtest.h>

#include "app/modemachine.h"
#include "app/selectionscreen.h"
#include "common/appmode.h"
#include "common/gamestate.h"
#include "common/gui/dialog.h"
#include "common/profilekeys.h"
#include "game/controls/dialogs/ingamemenu.h"
#include "game/game.h"
#include "game/world/world.h"
#include "game_harness.h"
#include "log_capture.h"
#include "missionselector/missionbutton.h"
#include "missionselector/missionselector.h"
#include "missionselector/worldicon.h"
#include "missionselector/worldselector.h"
#include "selection_finder.h"
#include "system/gfxanimation2.h"
#include "system/gfxsprite.h"
#include "system/gui/guimanager.h"
#include "widget_finder.h"

namespace {

using Harness::cGameHarness;

// "world:<n>", "mission:<n>", "btnback" and "btnshop" of the selection
// screen while it is current.
std::optional<Rect> findOnSelection(const std::string& query) {
  cSelectionManager* screen = Harness::selectionScreen();
  if (!screen || getAppMode() != kModeSelection) return std::nullopt;
  if (query == "btnback" || query == "btnshop")
    return Harness::widgetRect(screen->widgets()->findById(query == "btnback" ? 1 : 2));
  const auto colon = query.find(':');
  if (colon == std::string::npos) return std::nullopt;
  const std::string kind = query.substr(0, colon);
  const Int index = std::stoi(query.substr(colon + 1));
  Rect out;
  if (kind == "world" && screen->getSubScreen() == cSelectionManager::kWorlds) {
    const auto& icons = screen->worldSelector()->icons();
    if (index < 0 || index >= static_cast<Int>(icons.size())) return std::nullopt;
    icons[static_cast<std::size_t>(index)]->picture().getCorners(icons[static_cast<std::size_t>(index)]->getPosition(),
                                                                 out);
    return out;
  }
  if (kind == "mission" && screen->getSubScreen() == cSelectionManager::kMissions) {
    cMissionSelector* grid = screen->missionSelector();
    auto* button = dynamic_cast<cMissionButton*>(grid->icons() ? grid->icons()->findById(index + 1) : nullptr);
    if (!button || !grid->icon()) return std::nullopt;
    grid->icon()->getCorners(button->getPosition() + button->getOrigin(), out);
    return out;
  }
  return std::nullopt;
}

void addSelectionFinders() {
  static bool added = false;
  if (!added) cGameHarness::addFinder(&findOnSelection);
  added = true;
}

void openSelection(Int sub_screen) {
  ModeEntry entry;
  entry.m_sub_screen = sub_screen;
  getScreen(kModeSelection)->enter(entry);
  switchMode(kModeSelection, true);
}

void expectCleanLog(Harness::cLogCapture& log) {
  for (const std::string& line : log.faults()) ADD_FAILURE() << "logged: " << line;
}

TEST(SelectionFlow, ANewPlayerTapsTheFirstWorldAndItsFirstMissionAndTheBattlefieldLoadsIt) {
  addSelectionFinders();
  cGameHarness game;
  game.setFps(60.0f);
  game.frames(3);
  Harness::cLogCapture log;
  openSelection(kWorldSelector);
  game.frames(2);
  ASSERT_EQ(getAppMode(), kModeSelection);
  ASSERT_EQ(getAppState(), kStateRunning);
  ASSERT_EQ(Harness::selectionScreen()->getSubScreen(), cSelectionManager::kWorlds);
  ASSERT_EQ(Harness::selectionScreen()->worldSelector()->icons().size(), 2u);
  EXPECT_EQ(Harness::selectionScreen()->worldSelector()->icons()[1]->m_state, cWorldIcon::kLocked);

  const std::optional<Rect> locked = game.find("world:1");
  ASSERT_TRUE(locked.has_value());
  game.tap(*locked);
  EXPECT_EQ(Harness::selectionScreen()->getSubScreen(), cSelectionManager::kWorlds);

  const std::optional<Rect> world = game.find("world:0");
  ASSERT_TRUE(world.has_value());
  game.tap(*world);
  ASSERT_EQ(Harness::selectionScreen()->getSubScreen(), cSelectionManager::kMissions);
  EXPECT_EQ(Harness::selectionScreen()->missionSelector()->getWorld(), 0);
  game.frames(1);
  expectCleanLog(log);

  const std::optional<Rect> mission = game.find("mission:0");
  ASSERT_TRUE(mission.has_value());
  game.tap(*mission);
  game.frames(2);
  ASSERT_EQ(getAppMode(), kModeBattlefield);
  ASSERT_NE(cGame::instance(), nullptr);
  EXPECT_EQ(g_game_state->m_world, 0);
  EXPECT_EQ(g_game_state->m_mission, 0);
  EXPECT_EQ(cGame::instance()->getWorld()->getCurrentWorld(), 0);
}

TEST(SelectionFlow, BackFromTheGridShowsTheStripAndBackFromTheStripTheMainMenu) {
  addSelectionFinders();
  cGameHarness game;
  game.frames(3);
  openSelection(kMissionSelector);
  game.frames(2);
  ASSERT_EQ(Harness::selectionScreen()->getSubScreen(), cSelectionManager::kMissions);
  const std::optional<Rect> back = game.find("btnback");
  ASSERT_TRUE(back.has_value());
  game.tap(*back);
  EXPECT_EQ(Harness::selectionScreen()->getSubScreen(), cSelectionManager::kWorlds);
  game.tap(*game.find("btnback"));
  game.frames(1);
  EXPECT_EQ(getAppMode(), kModeMainMenu);
}

// A player who won the first mission of the first world, so that its first
// two missions are open, plays the first again and leaves through the
// in-game menu's question for the mission selection.
class SelectionFlowFromBattle : public ::testing::Test {
 protected:
  void SetUp() override {
    addSelectionFinders();
    m_game.setFps(60.0f);
    m_game.frames(3);
    g_game_state->setInt(formatProfileKey(kKeyMissionState, 0, 0), 2);
    g_game_state->setInt(formatProfileKey(kKeyMissionState, 0, 1), 1);
    openSelection(kMissionSelector);
    m_game.frames(2);
    for (Int mission : {0, 1, 2}) m_missions.push_back(*m_game.find("mission:" + std::to_string(mission)));
    m_game.tap(m_missions[0]);
    m_game.frames(2);
    ASSERT_NE(cGame::instance(), nullptr);
    ASSERT_EQ(g_game_state->m_mission, 0);
    cGame& battle = *cGame::instance();
    battle.setPaused(false);
    m_game.frames(30);
    tapWidget(battle.getHud()->findById(kHudBack));
    ASSERT_TRUE(battle.getInGameMenu()->isVisible());
    tapWidget(battle.getInGameMenu()->findWidget(cInGameMenu::kMissionSelection));
    ASSERT_NE(battle.getConfirmation(), nullptr);
    const std::optional<Rect> yes = Harness::widgetRect(battle.getConfirmation()->findWidget(kDialogLeftButton));
    ASSERT_TRUE(yes.has_value());
    m_yes = *yes;
  }

  void tapWidget(guiObject* widget) {
    const std::optional<Rect> at = Harness::widgetRect(widget);
    ASSERT_TRUE(at.has_value());
    m_game.tap(*at);
  }

  // Frames while nothing changes: the selection stays, no mission is chosen.
  void expectStillOnTheGrid(const char* after) {
    for (Int frame = 0; frame < 10; ++frame) {
      m_game.frames(1);
      ASSERT_EQ(getAppMode(), kModeSelection) << after << ", frame " << frame;
      ASSERT_EQ(g_game_state->m_mission, 0) << after << ", frame " << frame;
    }
    EXPECT_EQ(cGame::instance(), nullptr) << after;
    EXPECT_EQ(Harness::selectionScreen()->getSubScreen(), cSelectionManager::kMissions) << after;
  }

  cGameHarness m_game;
  // Where the grid shows its first three missions: open, open, locked.
  std::vector<Rect> m_missions;
  Rect m_yes;
};

TEST_F(SelectionFlowFromBattle, TheTapThatAnswersChoosesNoMissionAndOnlyATapOnAnOpenOneStartsIt) {
  m_game.tap(m_yes);
  expectStillOnTheGrid("the answer");
  auto* locked = dynamic_cast<cMissionButton*>(Harness::selectionScreen()->missionSelector()->icons()->findById(3));
  ASSERT_NE(locked, nullptr);
  ASSERT_EQ(locked->getState(), cMissionButton::kLocked);
  m_game.tap(m_missions[2]);
  expectStillOnTheGrid("a tap on a locked mission");
  m_game.tap(m_yes);
  expectStillOnTheGrid("a tap where the answer was");

  m_game.tap(m_missions[1]);
  m_game.frames(2);
  EXPECT_EQ(getAppMode(), kModeBattlefield);
  EXPECT_EQ(g_game_state->m_mission, 1);
}

TEST_F(SelectionFlowFromBattle, AHoldThatBeganBeforeTheSelectionShowedChoosesNoMissionOnItsRelease) {
  m_game.tap(m_yes);
  // Pressed where the grid's second mission is about to show, and held
  // until it shows.
  const Vector2 second((m_missions[1].left + m_missions[1].right) / 2.0f,
                       (m_missions[1].top + m_missions[1].bottom) / 2.0f);
  m_game.pointerDown(second);
  m_game.frames(4);
  ASSERT_EQ(getAppMode(), kModeSelection);
  m_game.pointerUp(second);
  expectStillOnTheGrid("the release");

  m_game.tap(second);
  m_game.frames(2);
  EXPECT_EQ(getAppMode(), kModeBattlefield);
  EXPECT_EQ(g_game_state->m_mission, 1);
}

}  // namespace
