// The front end walked from the program's start as a new player walks it:
// the splash hurried by taps, the first-run creation of a player by typing
// a name, the main menu, play: the comics once, then the selection screen;
// and the profile files as the next start finds them.
#include <gtest/gtest.h>

#include "app/frontendscreens.h"
#include "app/modemachine.h"
#include "common/appmode.h"
#include "frontend_fixture.h"
#include "log_capture.h"
#include "mainmenu/comics.h"
#include "mainmenu/createprofile.h"
#include "mainmenu/mainmenu.h"
#include "profile_files.h"
#include "system/fadeeffect.h"

namespace FrontEndTest {
namespace {

TEST_F(FrontEnd, ANewPlayerGoesFromTheSplashThroughTheComicsToTheWorlds) {
  Harness::cLogCapture log;
  start();
  toMenu();
  // A first run: the menu asks for a player before anything else.
  ASSERT_NE(menu().getCreateProfile(), nullptr);
  createPlayer("Tester");
  EXPECT_EQ(menu().getCreateProfile(), nullptr);
  EXPECT_EQ(Harness::currentUser(m_game->writablePath()), "Tester");

  m_game->tap("btnplay");
  EXPECT_EQ(getAppState(), kStateFadingToComics);
  ASSERT_TRUE(m_game->waitFor([] { return getAppMode() == kModeComics && getAppState() == kStateRunning; }));
  ASSERT_NE(getComicsScreen(), nullptr);
  EXPECT_EQ(getComicsScreen()->getPhase(), cComics::kCamera);
  ASSERT_TRUE(m_game->waitFor([] { return getAppMode() == kModeSelection; }, 600));
  EXPECT_EQ(getComicsScreen(), nullptr);
  // The selection screen loads and comes out from under the comics' fade.
  ASSERT_TRUE(m_game->waitFor([] { return getAppState() == kStateRunning; }, 10));
  EXPECT_NE(getScreen(kModeSelection), nullptr);
  EXPECT_EQ(getModeEntry(kModeSelection).m_sub_screen, kWorldSelector);
  ASSERT_TRUE(m_game->waitFor([] { return fadeEffectIsDone() && !fadeEffectIsVisible(); }, 120));

  quit();
  const auto values = Harness::storedValues(m_game->writablePath(), "Tester");
  ASSERT_TRUE(values.count("comics_shown"));
  EXPECT_EQ(values.at("comics_shown").type, "Bool");
  // The shipped data has all the walk needs.
  for (const std::string& line : log.faults()) ADD_FAILURE() << "logged: " << line;
}

TEST_F(FrontEnd, TheComicsAreShownOncePerPlayerAlsoAfterARestart) {
  start();
  toMenu();
  createPlayer("Once");
  m_game->tap("btnplay");
  ASSERT_TRUE(m_game->waitFor([] { return getAppMode() == kModeSelection; }));
  quit();

  start(false);
  toMenu();
  EXPECT_EQ(menu().getCreateProfile(), nullptr);
  m_game->tap("btnplay");
  EXPECT_EQ(getAppMode(), kModeSelection);
  EXPECT_NE(getAppState(), kStateFadingToComics);
}

}  // namespace
}  // namespace FrontEndTest
