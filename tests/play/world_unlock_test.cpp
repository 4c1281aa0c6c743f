// The second world opens when the first is done: the reference player wins
// every mission of world 0; the last win opens world 1 and its first
// mission, the next-mission dialog's next button starts that mission, and
// the world strip shows world 1 open, its grid with the first mission open
// and the second still locked.
#include <gtest/gtest.h>

#include "app/modemachine.h"
#include "app/selectionscreen.h"
#include "common/appmode.h"
#include "common/gamestate.h"
#include "common/profilekeys.h"
#include "dialog_finders.h"
#include "game/game.h"
#include "missionselector/missionbutton.h"
#include "missionselector/missionselector.h"
#include "missionselector/worldicon.h"
#include "missionselector/worldselector.h"
#include "reference_player.h"
#include "selection_finder.h"
#include "system/gui/guimanager.h"

namespace {

constexpr Int kMissions = 12;

Int missionState(Int index) {
  auto* button =
      dynamic_cast<cMissionButton*>(Harness::selectionScreen()->missionSelector()->icons()->findById(index + 1));
  return button ? button->getState() : -1;
}

TEST(WorldUnlock, WinningTheFirstWorldsLastMissionOpensTheSecondWorld) {
  BattleTest::addDialogFinders();
  Harness::addSelectionFinders();
  Play::cReferencePlayer player(0, Play::Style::Greedy);
  Harness::cGameHarness& game = player.game();
  cGameState& state = *g_game_state;
  for (Int mission = 0; mission < kMissions; ++mission) {
    EXPECT_EQ(state.getInt("unlocked_worlds", 1), 1) << "before mission " << mission;
    ASSERT_TRUE(player.play(0, mission).won) << "mission " << mission;
  }
  EXPECT_EQ(state.getInt("unlocked_worlds", 1), 2);
  EXPECT_EQ(state.getInt(formatProfileKey(kKeyMissionState, 1, 0), 0), 1);
  EXPECT_EQ(state.getInt(formatProfileKey(kKeyMissionState, 1, 1), 0), 0);

  cGame& battle = *cGame::instance();
  ASSERT_EQ(battle.getPhase(), kPhaseNextMission);
  game.frames(2);
  const std::optional<Rect> next = game.find("next_mission.btnright");
  ASSERT_TRUE(next.has_value());
  game.tap(*next);
  game.frames(2);
  EXPECT_EQ(state.m_world, 1);
  EXPECT_EQ(state.m_mission, 0);
  EXPECT_EQ(battle.getPhase(), kPhasePlaying);

  ModeEntry entry;
  entry.m_sub_screen = cSelectionManager::kWorlds;
  getScreen(kModeSelection)->enter(entry);
  switchMode(kModeSelection, true);
  game.frames(3);
  ASSERT_EQ(getAppMode(), kModeSelection);
  const auto& icons = Harness::selectionScreen()->worldSelector()->icons();
  ASSERT_GE(icons.size(), 2u);
  EXPECT_EQ(icons[0]->m_state, cWorldIcon::kOpen);
  EXPECT_EQ(icons[1]->m_state, cWorldIcon::kOpen) << "world 1 shows bright";
  const std::optional<Rect> world = game.find("world:1");
  ASSERT_TRUE(world.has_value());
  game.tap(*world);
  game.frames(2);
  ASSERT_EQ(Harness::selectionScreen()->getSubScreen(), cSelectionManager::kMissions);
  EXPECT_EQ(missionState(0), cMissionButton::kOpen);
  EXPECT_EQ(missionState(1), cMissionButton::kLocked);
}

}  // namespace
