// The selection screen's results: back, shop and play from each sub-screen,
// the sub-screen asked for before loading, and a screen without layout.
#include "missionselector/selectionmanager.h"

#include "common/appmode.h"
#include "missionselector/missionbutton.h"
#include "missionselector/missionselector.h"
#include "missionselector/worldselector.h"
#include "selector_fixture.h"
#include "scripted_audio.h"
#include "system/gui/guimanager.h"

namespace SelectorTest {
namespace {

// The fixture takes the tested class's name, so the real type is written ::cSelectionManager.
class cSelectionManager : public SelectorFixture {
 protected:
  void TearDown() override {
    // The screen is purged and reset before the base fixture's teardown; tests that already did
    // this leave m_screen null.
    if (m_screen) m_screen->purge();
    m_screen.reset();
    SelectorFixture::TearDown();
  }
  ::cSelectionManager& make(Int requested) {
    m_screen = std::make_unique<::cSelectionManager>();
    // Set before load, which uses it to choose the sub-screen that opens first.
    m_screen->m_requested = requested;
    m_screen->precache();
    // load is repeated until it reports that it is done.
    while (!m_screen->load()) {
    }
    m_update = [this](Float dt) { return m_screen->update(dt); };
    // One draw places the icons, so the taps that follow land where the layout put them.
    m_screen->draw();
    return *m_screen;
  }
  Int tapMission(Int mission) {
    // Ids are the mission index plus one, and the tap lands on the icon's position plus its
    // origin.
    auto* button = dynamic_cast<cMissionButton*>(m_screen->missionSelector()->icons()->findById(mission + 1));
    const Vector2 at = button->getPosition() + button->getOrigin();
    return tap(m_update, at.x, at.y);
  }

  // Where the back and shop buttons lie in the test layout.
  const Vector2 kBack{40, 728};
  const Vector2 kShop{924, 738};
  std::unique_ptr<::cSelectionManager> m_screen;
  Update m_update;
};

TEST_F(cSelectionManager, BackFromTheWorldsGoesToTheMenuAndFromTheMissionsToTheWorlds) {
  start();
  ::cSelectionManager& screen = make(::cSelectionManager::kWorlds);
  EXPECT_EQ(screen.getSubScreen(), ::cSelectionManager::kWorlds);
  // The screen centre hits the strip's first world, which switches to the grid without a result.
  EXPECT_EQ(tap(m_update, 512, 384), kResultNone);  // world 0 picked
  EXPECT_EQ(screen.getSubScreen(), ::cSelectionManager::kMissions);
  EXPECT_EQ(screen.missionSelector()->getWorld(), 0);
  EXPECT_EQ(tap(m_update, kBack.x, kBack.y), kResultNone);
  EXPECT_EQ(screen.getSubScreen(), ::cSelectionManager::kWorlds);
  EXPECT_EQ(screen.worldSelector()->icons().size(), 2u);  // the strip built again
  // Only back from the strip yields a result.
  EXPECT_EQ(tap(m_update, kBack.x, kBack.y), kSelectionBack);
}

TEST_F(cSelectionManager, TheShopIsAskedForFromEitherSubScreen) {
  start();
  ::cSelectionManager& screen = make(::cSelectionManager::kWorlds);
  EXPECT_EQ(tap(m_update, kShop.x, kShop.y), kSelectionShop);
  // setSubScreen switches at once, and the shop result leaves the sub-screen unchanged.
  screen.setSubScreen(::cSelectionManager::kMissions);
  EXPECT_EQ(tap(m_update, kShop.x, kShop.y), kSelectionShop);
  EXPECT_EQ(screen.getSubScreen(), ::cSelectionManager::kMissions);
}

TEST_F(cSelectionManager, ComingBackFromAMissionShowsTheGridOfTheCurrentWorldAtOnce) {
  start();
  // World 1 is unlocked, with mission 0 won and mission 1 next.
  g_game_state->setInt("unlocked_worlds", 2);
  g_game_state->setInt("world_1_mission_0_state", 2);
  g_game_state->setInt("world_1_mission_1_state", 1);
  // With m_world set to 1 and kMissions requested, the grid of world 1 opens without a world tap.
  g_game_state->m_world = 1;
  ::cSelectionManager& screen = make(::cSelectionManager::kMissions);
  EXPECT_EQ(screen.getSubScreen(), ::cSelectionManager::kMissions);
  EXPECT_EQ(screen.missionSelector()->getWorld(), 1);
  EXPECT_EQ(tapMission(1), kSelectionPlay);
  EXPECT_EQ(g_game_state->m_world, 1);
  EXPECT_EQ(g_game_state->m_mission, 1);
}

TEST_F(cSelectionManager, PickingAWorldThenAMissionAsksToPlayIt) {
  start();
  make(::cSelectionManager::kWorlds);
  EXPECT_EQ(tap(m_update, 512, 384), kResultNone);
  EXPECT_EQ(tapMission(1), kResultNone);  // locked
  EXPECT_EQ(tapMission(0), kSelectionPlay);
  EXPECT_EQ(g_game_state->m_world, 0);
  EXPECT_EQ(g_game_state->m_mission, 0);
}

TEST_F(cSelectionManager, TheClickSoundsOnlyForAWorldOrAMissionPicked) {
  Harness::cScriptedAudio audio;
  // The sound file is written before start so that the select sound exists to play.
  m_services.writeData("sounds/select.wav", Harness::toneWave());
  start();
  m_services.startSound();
  make(::cSelectionManager::kWorlds);
  // Tapping empty space, a locked mission or back plays nothing.
  EXPECT_EQ(tap(m_update, 100, 100), kResultNone);  // empty space
  idle(m_update);
  EXPECT_EQ(audio.playingCount(), 0);
  tap(m_update, 512, 384);
  ASSERT_EQ(m_screen->getSubScreen(), ::cSelectionManager::kMissions);
  EXPECT_EQ(audio.playingCount(), 1);
  EXPECT_EQ(tapMission(1), kResultNone);  // locked
  EXPECT_EQ(tap(m_update, kBack.x, kBack.y), kResultNone);
  m_screen->draw();  // places the strip's icons again
  EXPECT_EQ(audio.playingCount(), 1);
  tap(m_update, 512, 384);
  ASSERT_EQ(m_screen->getSubScreen(), ::cSelectionManager::kMissions);
  EXPECT_EQ(tapMission(0), kSelectionPlay);
  // Three sounds: two world picks and one mission played, with nothing from the locked tap or
  // back.
  EXPECT_EQ(audio.playingCount(), 3);
  // Purged and reset before the sound stops, so TearDown finds no screen left.
  m_screen->purge();
  m_screen.reset();
  m_services.stopSound();
}

TEST_F(cSelectionManager, ThePurgeStoresThePageOfThePickedWorld) {
  // A named player profile keeps the stored page across restart.
  start(LayoutOptions(), "player");
  make(::cSelectionManager::kWorlds);
  tap(m_update, 512, 384);
  m_screen->purge();
  EXPECT_EQ(m_screen->getSubScreen(), ::cSelectionManager::kNone);
  m_screen.reset();
  restart();
  // The -1 default would show if purge had stored nothing; the picked world's page is 0.
  EXPECT_EQ(g_game_state->getInt("last_selected_page", -1), 0);
}

TEST_F(cSelectionManager, WithoutItsLayoutTheScreenShowsNothingAndAsksForNothing) {
  LayoutOptions options;
  options.layout_file = false;
  start(options);
  m_screen = std::make_unique<::cSelectionManager>();
  m_screen->precache();
  // load is called once here, not repeated as make does.
  m_screen->load();
  m_update = [this](Float dt) { return m_screen->update(dt); };
  m_screen->draw();
  EXPECT_EQ(tap(m_update, kBack.x, kBack.y), kResultNone);
  m_screen->setSubScreen(::cSelectionManager::kMissions);
  m_screen->draw();
  // Neither back nor shop yields a result on either sub-screen.
  EXPECT_EQ(tap(m_update, kShop.x, kShop.y), kResultNone);
}

}  // namespace
}  // namespace SelectorTest
