// The main menu in the whole game: what a first run allows, its effects
// standing still under a dialog, the credits and the exit confirmation.
#include "mainmenu/mainmenu.h"

#include <gtest/gtest.h>

#include "app/modaldialog.h"
#include "common/gui/dialog.h"
#include "app/modemachine.h"
#include "common/appmode.h"
#include "common/appservices.h"
#include "common/emitter.h"
#include "common/explodingmanager.h"
#include "frontend_fixture.h"
#include "mainmenu/createprofile.h"
#include "mainmenu/credits.h"
#include "mainmenu/profiles.h"
#include "system/gui/guimanager.h"
#include "system_fixture.h"
#include "widget_finder.h"

namespace FrontEndTest {
namespace {

class MainMenu : public FrontEnd {
 protected:
  // Where the menu placed a button, whatever dialog covers it.
  Rect menuButton(Int id) {
    const std::optional<Rect> at = Harness::widgetRect(menu().getWidgets()->findById(id));
    EXPECT_TRUE(at.has_value()) << id;
    return at.value_or(Rect());
  }
};

TEST_F(MainMenu, AFirstRunAsksForAPlayerWithNoWayAroundIt) {
  start();
  toMenu();
  ASSERT_NE(menu().getCreateProfile(), nullptr);
  EXPECT_TRUE(menu().getCreateProfile()->isVisible());
  EXPECT_FALSE(m_game->find("btnclose").has_value());
  for (Int id : {cMainMenu::kOptions, cMainMenu::kPlay, cMainMenu::kProfiles, cMainMenu::kCredits, cMainMenu::kExit}) {
    m_game->tap(menuButton(id));
    EXPECT_EQ(getAppMode(), kModeMainMenu) << id;
    EXPECT_EQ(getAppState(), kStateRunning) << id;
    EXPECT_EQ(getModalDialog(), nullptr) << id;
    EXPECT_EQ(menu().getProfiles(), nullptr) << id;
    EXPECT_FALSE(menu().getCredits()->isVisible()) << id;
    EXPECT_NE(menu().getCreateProfile(), nullptr) << id;
  }
}

TEST_F(MainMenu, TheEffectsStandStillWhileADialogIsOpen) {
  start();
  toMenu();
  createPlayer("Eve");
  ASSERT_NE(cExplodingManager::instance(), nullptr);
  EXPECT_GT(cExplodingManager::instance()->getSpawnedCount(), 0u);
  ASSERT_NE(menu().getFlare(), nullptr);
  const Float before = menu().getFlare()->getTime();
  m_game->frames(10);
  EXPECT_GT(menu().getFlare()->getTime(), before);

  m_game->tap("btncredits");
  ASSERT_TRUE(menu().getCredits()->isVisible());
  EXPECT_TRUE(menu().isDialogOpen());
  const Float frozen = menu().getFlare()->getTime();
  m_game->frames(10);
  EXPECT_EQ(menu().getFlare()->getTime(), frozen);

  m_game->tap("btnleft");
  EXPECT_FALSE(menu().getCredits()->isVisible());
  EXPECT_FALSE(menu().isDialogOpen());
  m_game->frames(10);
  EXPECT_GT(menu().getFlare()->getTime(), frozen);
}

TEST_F(MainMenu, TheExitButtonAsksOnceAndStayingGoesBackToTheMenu) {
  start();
  toMenu();
  createPlayer("Eve");
  m_game->tap("btnexit");
  ASSERT_NE(getModalDialog(), nullptr);
  iModalDialog* asked = getModalDialog();
  showExitConfirmation();
  EXPECT_EQ(getModalDialog(), asked);
  m_game->tap("btnright");
  EXPECT_EQ(getModalDialog(), nullptr);
  EXPECT_EQ(getAppMode(), kModeMainMenu);
  EXPECT_FALSE(m_game->ended());
}

// A player who looked at another window while the splash played comes back
// with one click on Play: the focus and the click arrive in the same frame.
TEST_F(MainMenu, TheClickThatBringsTheWindowBackPressesPlay) {
  start();
  toMenu();
  createPlayer("Eve");
  m_game->setFocus(false);
  m_game->frames(3);
  const Rect play = menuButton(cMainMenu::kPlay);
  const Vector2 at((play.left + play.right) / 2.0f, (play.top + play.bottom) / 2.0f);
  m_game->setFocus(true);
  m_game->pointerDown(at);
  m_game->frames(1);
  m_game->pointerUp(at);
  m_game->frames(1);
  EXPECT_EQ(getAppState(), kStateFadingToComics);
}

TEST_F(MainMenu, TheAchievementsOpenAndCloseOverTheMenu) {
  start();
  toMenu();
  createPlayer("Eve");
  m_game->tap("btnachievements");
  ASSERT_NE(menu().getAchievements(), nullptr);
  EXPECT_TRUE(menu().isDialogOpen());
  m_game->tap("btnleft");
  EXPECT_EQ(menu().getAchievements(), nullptr);
}

// A dialog whose layout is refused (more statics than their ids) opens as
// nothing: the screen under it is not held, and answers the next tap as if
// the dialog had never been asked for. The New-player dialog held the menu
// so, on a first run and from the player list alike.
TEST_F(MainMenu, ARefusedDialogOpensAsNothingAndTheScreenUnderItAnswers) {
  std::string statics;
  for (Int i = 0; i <= kDialogMaxStatics; ++i) statics += "<p/>";
  const std::string refused = "<d><static>" + statics + "</static></d>";
  const struct {
    const char* what;
    const char* layout;
    bool player_first;  // a player made in an earlier run
    std::vector<const char*> taps;  // what opens the dialog
  } cases[] = {
      {"the New-player dialog on a first run", "mainmenu/profile_create.xml", false, {}},
      {"the New-player dialog from the player list", "mainmenu/profile_create.xml", true, {"btnprofiles", "btnnew"}},
      {"the credits", "mainmenu/credits.xml", true, {"btncredits"}},
      {"the achievements", "mainmenu/achievements.xml", true, {"btnachievements"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.player_first) {
      start();
      toMenu();
      createPlayer("Eve");
      quit();
    }
    start(!c.player_first, {{c.layout, refused}});
    toMenu();
    for (const char* tap : c.taps) m_game->tap(tap);
    m_game->frames(2);
    // The player list the New-player dialog was asked from answers: its OK
    // closes it.
    if (menu().getProfiles()) m_game->tap("btnok");
    EXPECT_FALSE(menu().isDialogOpen());
    EXPECT_TRUE(creation() == nullptr || !creation()->isVisible());
    m_game->tap(menuButton(cMainMenu::kExit));
    EXPECT_NE(getModalDialog(), nullptr);
  }
}

class MainMenuAlone : public SystemTest::SystemFixture {};

TEST_F(MainMenuAlone, WithoutItsLayoutTheMenuLoadsDrawsAndUpdatesWithWhatThereIs) {
  start();
  cMainMenu alone;
  alone.precache();
  EXPECT_TRUE(alone.load());
  EXPECT_TRUE(logged("mainmenu/mainmenu.xml"));
  for (Int i = 0; i < 3; ++i) {
    alone.draw();
    EXPECT_EQ(alone.update(0.1f), kResultNone);
  }
  alone.purge();
  alone.draw();
}

}  // namespace
}  // namespace FrontEndTest
