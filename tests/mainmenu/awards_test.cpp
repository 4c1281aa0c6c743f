// The awards and the credits on layouts of the test's own: the service
// buttons change nothing, only the dialog's own buttons close.
#include "mainmenu/awards.h"

#include <gtest/gtest.h>

#include "mainmenu/credits.h"
#include "system/gui/guimanager.h"
#include "widget_pointer_fixture.h"

namespace FrontEndTest {
namespace {

class AwardsAndCredits : public WidgetPointerFixture {
 protected:
  // Updates the dialog through one click at (x, y); whether it reported
  // that it is done.
  template <class Dialog>
  Bool clickOn(Dialog& dialog, Float x, Float y) {
    Bool done = false;
    // update runs before the OR, so it is called on every step of the click, and a true from an
    // earlier step is kept.
    click(x, y, [&] { done = dialog.update(0.0f) || done; });
    return done;
  }
};

TEST_F(AwardsAndCredits, TheServiceButtonsNeitherCloseTheAwardsNorChangeThem) {
  std::string layout = "<awards>" + button("btnleft", 10, 10);
  const char* names[] = {"btn_gc_login", "btn_gc_name", "btn_gc_acheive", "btn_gc_leaderboard",
                         "btn_of_login", "btn_of_name", "btn_of_acheive", "btn_of_leaderboard"};
  // Four buttons per row from 100,100, spaced 50; each click lands 10 in from its button's
  // position.
  for (Int i = 0; i < 8; ++i) layout += button(names[i], 100.0f + 50.0f * (i % 4), 100.0f + 50.0f * (i / 4));
  write("mainmenu/awards.xml", layout + "</awards>");
  start();
  cAwards awards;
  awards.setVisible(true);
  for (Int i = 0; i < 8; ++i) {
    EXPECT_FALSE(clickOn(awards, 110.0f + 50.0f * (i % 4), 110.0f + 50.0f * (i / 4))) << i;
    EXPECT_TRUE(awards.isVisible());
  }
  // Clicking the login and name buttons leaves both name fields disabled.
  EXPECT_FALSE(awards.findWidget(cAwards::kFirstName)->isEnabled());
  EXPECT_FALSE(awards.findWidget(cAwards::kSecondName)->isEnabled());
  // btnleft sits at 10,10, so 20,20 falls on it and ends the dialog.
  EXPECT_TRUE(clickOn(awards, 20, 20));
}

TEST_F(AwardsAndCredits, EachShowingLeavesAllEightServiceButtonsVisible) {
  std::string layout = "<awards>" + button("btnleft", 10, 10);
  for (const char* name : {"btn_gc_login", "btn_gc_name", "btn_gc_acheive", "btn_gc_leaderboard", "btn_of_login",
                           "btn_of_name", "btn_of_acheive", "btn_of_leaderboard"})
    layout += button(name, 100, 100);
  write("mainmenu/awards.xml", layout + "</awards>");
  start();
  cAwards awards;
  // Hides every id from kFirstLogin to kSecondLeaderboard through the manager; showing the dialog
  // must make them all visible again.
  for (Int id = cAwards::kFirstLogin; id <= cAwards::kSecondLeaderboard; ++id)
    awards.getManager()->setVisible(id, false);
  awards.setVisible(true);
  for (Int id = cAwards::kFirstLogin; id <= cAwards::kSecondLeaderboard; ++id)
    EXPECT_TRUE(awards.findWidget(id)->isVisible()) << id;
}

TEST_F(AwardsAndCredits, TheCreditsCloseOnAClickOfTheirButton) {
  write("mainmenu/credits.xml", "<credits>" + button("btnleft", 10, 10) + "</credits>");
  start();
  cCredits credits;
  credits.setVisible(true);
  // 300,300 is off every button, so the click does nothing.
  EXPECT_FALSE(clickOn(credits, 300, 300));
  EXPECT_TRUE(credits.isVisible());
  EXPECT_TRUE(clickOn(credits, 20, 20));
  EXPECT_FALSE(credits.isVisible());
}

TEST_F(AwardsAndCredits, WithoutTheirLayoutsBothCloseAtOnce) {
  start();
  cAwards awards;
  cCredits credits;
  awards.setVisible(true);
  credits.setVisible(true);
  // With no layout written, each dialog reports done on its first update.
  EXPECT_TRUE(awards.update(0.0f));
  EXPECT_TRUE(credits.update(0.0f));
}

}  // namespace
}  // namespace FrontEndTest
