// The selection screen inside the whole game, on the data set: the world
// strip and the mission grid as a new player meets them, picked by tapping
// where the layout placed the icons, up to the battlefield of the chosen
// mission.
#include <gtest/gtest.h>

#include "app/modemachine.h"
#include "app/selectionscreen.h"
#include "common/appmode.h"
#include "common/gamestate.h"
#include "game/game.h"
#include "game/world/world.h"
#include "game_harness.h"
#include "log_capture.h"
#include "missionselector/missionbutton.h"
#include "missionselector/missionselector.h"
#include "missionselector/worldicon.h"
#include "missionselector/worldselector.h"
#include "system/gfxanimation2.h"
#include "system/gfxsprite.h"
#include "system/gui/guimanager.h"
#include "widget_finder.h"

namespace {

using Harness::cGameHarness;

cSelectionManager* selection() {
  auto* screen = dynamic_cast<cSelectionScreen*>(getScreen(kModeSelection));
  return screen ? &screen->selection() : nullptr;
}

// "world:<n>", "mission:<n>", "btnback" and "btnshop" of the selection
// screen while it is current.
std::optional<Rect> findOnSelection(const std::string& query) {
  cSelectionManager* screen = selection();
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
  for (const std::string& line : log.lines()) {
    EXPECT_EQ(line.find("(EE)"), std::string::npos) << line;
    EXPECT_EQ(line.find("(WW)"), std::string::npos) << line;
    EXPECT_EQ(line.find("Can't load"), std::string::npos) << line;
    EXPECT_EQ(line.find("not found"), std::string::npos) << line;
  }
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
  ASSERT_EQ(selection()->getSubScreen(), cSelectionManager::kWorlds);
  ASSERT_EQ(selection()->worldSelector()->icons().size(), 2u);
  EXPECT_EQ(selection()->worldSelector()->icons()[1]->m_state, cWorldIcon::kLocked);

  const std::optional<Rect> locked = game.find("world:1");
  ASSERT_TRUE(locked.has_value());
  game.tap(*locked);
  EXPECT_EQ(selection()->getSubScreen(), cSelectionManager::kWorlds);

  const std::optional<Rect> world = game.find("world:0");
  ASSERT_TRUE(world.has_value());
  game.tap(*world);
  ASSERT_EQ(selection()->getSubScreen(), cSelectionManager::kMissions);
  EXPECT_EQ(selection()->missionSelector()->getWorld(), 0);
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
  ASSERT_EQ(selection()->getSubScreen(), cSelectionManager::kMissions);
  const std::optional<Rect> back = game.find("btnback");
  ASSERT_TRUE(back.has_value());
  game.tap(*back);
  EXPECT_EQ(selection()->getSubScreen(), cSelectionManager::kWorlds);
  game.tap(*game.find("btnback"));
  game.frames(1);
  EXPECT_EQ(getAppMode(), kModeMainMenu);
}

}  // namespace
