// The application's overlays over the screens: the notification (not on
// the splash), the tool tips, whose blocking hint holds the screen, and the
// rate-me reminder, which holds it too while it shows.
#include <gtest/gtest.h>

#include "app/modemachine.h"
#include "common/appservices.h"
#include "common/gui/dialog.h"
#include "common/gui/notification.h"
#include "common/gui/ratemereminder.h"
#include "common/gui/tooltip.h"
#include "common/loadingbar.h"
#include "fake_screen.h"
#include "game_harness.h"
#include "system/gui/guimanager.h"
#include "widget_finder.h"

namespace {

using AppTest::calls;
using AppTest::g_results;
using Harness::cGameHarness;

cGameHarness::Options menuScreens() {
  cGameHarness::Options options;
  options.sound = false;
  for (Int mode : {kModeSelection, kModeBattlefield, kModeShop, kModeOptions})
    options.screens.emplace_back(mode, nullptr);
  options.screens.emplace_back(kModeSplash, &AppTest::makeFake<kModeSplash>);
  options.screens.emplace_back(kModeMainMenu, &AppTest::makeFake<kModeMainMenu>);
  return options;
}

TEST(Overlays, TheLoadingBarComesFirstAndTheTipsWhenTheSplashIsLeft) {
  cGameHarness game(menuScreens());
  game.frames(1);
  EXPECT_NE(g_loading_bar, nullptr);
  EXPECT_NE(getNotification(), nullptr);
  game.frames(2);
  EXPECT_EQ(g_tool_tip, nullptr);
  g_results[kModeSplash] = kResultDone;
  game.frames(1);
  EXPECT_NE(g_tool_tip, nullptr);
}

TEST(Overlays, TheNotificationMovesOnlyOffTheSplash) {
  cGameHarness game(menuScreens());
  game.frames(3);
  getNotification()->show(0);
  game.frames(2);
  EXPECT_EQ(getNotification()->getState(), cNotification::kIdle);
  g_results[kModeSplash] = kResultDone;
  game.frames(3);
  EXPECT_EQ(getNotification()->getState(), cNotification::kSlidingIn);
}

TEST(Overlays, ABlockingHintHoldsTheScreenUntilATapDismissesIt) {
  cGameHarness game(menuScreens());
  game.frames(3);
  g_results[kModeSplash] = kResultDone;
  game.frames(2);
  g_tool_tip->queueTip(0, Vector2(300, 200), true);
  calls().clear();
  game.frames(2);
  EXPECT_TRUE(g_tool_tip->isShowing());
  // The hint comes up in the first update and holds it already.
  EXPECT_EQ(calls(), (std::vector<std::string>{"draw 1", "draw 1"}));
  game.frames(60);  // the hint's minimum time on screen
  game.tap(Vector2(500, 500));
  EXPECT_FALSE(g_tool_tip->isShowing());
  EXPECT_TRUE(g_tool_tip->isTipShown(0));
  calls().clear();
  game.frames(1);
  EXPECT_EQ(calls(), (std::vector<std::string>{"draw 1", "update 1"}));
}

// Shown, the reminder is drawn and answered over the screen, which is
// drawn but not updated; answered, it lets the screen run again.
TEST(Overlays, TheRateMeReminderHoldsTheScreenUntilItIsAnswered) {
  struct Case {
    const char* what;
    Bool shown;
    std::vector<std::string> calls;
  };
  cGameHarness game(menuScreens());
  game.frames(3);
  g_results[kModeSplash] = kResultDone;
  game.frames(2);
  ASSERT_NE(g_rate_me, nullptr);
  for (const Case& c : {Case{"shown", true, {"draw 1", "draw 1"}},
                        Case{"hidden", false, {"draw 1", "update 1", "draw 1", "update 1"}}}) {
    g_rate_me->setVisible(c.shown);
    calls().clear();
    game.frames(2);
    EXPECT_EQ(calls(), c.calls) << c.what;
  }
  g_rate_me->setVisible(true);
  game.frames(2);
  ASSERT_NE(g_rate_me->getManager(), nullptr);
  const std::optional<Rect> later = Harness::widgetRect(g_rate_me->getManager()->findById(kDialogRightButton));
  ASSERT_TRUE(later.has_value());
  game.tap(*later);
  EXPECT_FALSE(g_rate_me->isVisible());
  calls().clear();
  game.frames(1);
  EXPECT_EQ(calls(), (std::vector<std::string>{"draw 1", "update 1"}));
}

}  // namespace
