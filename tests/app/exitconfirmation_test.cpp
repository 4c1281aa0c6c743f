// The exit confirmation as the player meets it: the real dialog laid out
// from the data set, clicked where the layout placed its buttons; and the
// widgets' other shipped files read whole.
#include <gtest/gtest.h>

#include "app/layoutdialog.h"
#include "app/modemachine.h"
#include "common/gamestate.h"
#include "common/gui/dialog.h"
#include "common/gui/notification.h"
#include "common/gui/progressbar.h"
#include "common/gui/tooltip.h"
#include "fake_screen.h"
#include "game_harness.h"
#include "log_capture.h"
#include "math/convert.h"
#include "system/gui/guibutton.h"
#include "system/gui/guitext.h"
#include "test_support.h"

namespace {

using AppTest::calls;
using Harness::cGameHarness;

// The splash is a recording stand-in; the other screens are absent.
cGameHarness::Options splashOnly() {
  cGameHarness::Options options;
  options.sound = false;
  for (Int mode : {kModeMainMenu, kModeSelection, kModeBattlefield, kModeShop, kModeOptions})
    options.screens.emplace_back(mode, nullptr);
  options.screens.emplace_back(kModeSplash, &AppTest::makeFake<kModeSplash>);
  return options;
}

cLayoutDialog* confirmation() { return dynamic_cast<cLayoutDialog*>(getModalDialog()); }

TEST(cLayoutDialog, AsksOnCloseStaysOnTheRightButtonAndEndsOnTheLeft) {
  calls().clear();
  cGameHarness game(splashOnly());
  game.frames(1);
  EXPECT_EQ(getAppState(), kStateLoading);
  EXPECT_EQ(calls(), (std::vector<std::string>{"precache 0"}));
  game.frames(1);
  EXPECT_EQ(getAppState(), kStateRunning);
  game.frames(1);
  EXPECT_EQ(calls(), (std::vector<std::string>{"precache 0", "load 0", "draw 0", "update 0"}));

  game.requestClose();
  game.frames(1);
  ASSERT_NE(confirmation(), nullptr);
  EXPECT_TRUE(confirmation()->dialog().isVisible());
  auto* quit = dynamic_cast<guiButton*>(confirmation()->dialog().findWidget(1));
  ASSERT_NE(quit, nullptr);
  EXPECT_EQ(quit->getCaption(0)->getText(), L"Quit");
  const std::optional<Rect> stay = game.find("btnright");
  ASSERT_TRUE(stay.has_value());
  calls().clear();
  game.tap(*stay);
  EXPECT_EQ(getModalDialog(), nullptr);
  EXPECT_EQ(calls(), (std::vector<std::string>{"draw 0", "draw 0"}));  // the screen stood still
  game.frames(1);
  EXPECT_FALSE(game.ended());
  EXPECT_EQ(calls().back(), "update 0");

  game.requestClose();
  game.frames(1);
  ASSERT_NE(confirmation(), nullptr);
  const std::optional<Rect> leave = game.find("btnleft");
  ASSERT_TRUE(leave.has_value());
  EXPECT_LT(leave->right, stay->left);
  game.tap(*leave);
  EXPECT_NE(getModalDialog(), nullptr);  // it stays until the game ends
  EXPECT_FALSE(game.frames(1));
  EXPECT_TRUE(game.ended());
  EXPECT_EQ(game.quitCode(), 0);
  EXPECT_TRUE(game.shutdownResult());
  EXPECT_TRUE(TestSupport::fileExists(game.writablePath("sys/settings.xml")));
}

// The window's close request asks the one question over every screen, a
// battle in play included, where quitting loses the battle: its text says
// that as well as that the progress is kept.
TEST(cLayoutDialog, TheCloseQuestionIsTrueInABattleAsInTheMenus) {
  cGameHarness game(splashOnly());
  game.frames(3);
  game.requestClose();
  game.frames(1);
  ASSERT_NE(confirmation(), nullptr);
  WString said;
  for (Int id = kDialogFirstStatic; id < kDialogFirstDerived; ++id)
    if (const auto* text = dynamic_cast<const guiText*>(confirmation()->dialog().findWidget(id)))
      said += text->getText() + L" ";
  for (const wchar_t* part : {L"progress is saved", L"battle", L"lost"})
    EXPECT_NE(said.find(part), WString::npos) << "missing \"" << wideToUtf8(part) << "\" in: " << wideToUtf8(said);
}

TEST(cLayoutDialog, ALayoutWithoutButtonsIsNoDialogSoClosingEndsTheGame) {
  cGameHarness::Options options = splashOnly();
  options.files.emplace_back("mainmenu/confirmation_exit.xml", "<confirmation_exit autocenter=\"1\"/>");
  cGameHarness game(options);
  game.frames(3);
  game.requestClose();
  game.frames(2);
  EXPECT_TRUE(game.ended());
  EXPECT_EQ(game.quitCode(), 0);
}

TEST(ShippedWidgetData, TheNotificationsTipsAndLoadingBarAreComplete) {
  cGameHarness game(splashOnly());
  game.frames(3);
  Harness::cLogCapture log;
  cNotification notification(*g_game_state);
  EXPECT_EQ(notification.getItemCount(), cNotification::kMessageCount);
  cToolTip tips;
  EXPECT_EQ(tips.getTipCount(), 6u);
  EXPECT_EQ(tips.getTip(5).text, L"tip.heroes");
  cProgressBar bar;
  bar.setVisible(true);
  EXPECT_TRUE(bar.isLoaded());
  EXPECT_EQ(bar.getTipCount(), 3u);
  for (const std::string& line : log.faults()) ADD_FAILURE() << "logged: " << line;
}

}  // namespace
