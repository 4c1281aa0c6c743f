// The whole game booted headless on the real engine: the frames of the
// state machine, the modal dialog's hold on the frame, the close request,
// the pointer through the real input path, the pause, and the end of a run.
#include "app/application.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <utility>

#include "app/modemachine.h"
#include "common/appservices.h"
#include "common/gamesoundmanager.h"
#include "common/gamestate.h"
#include "core/logic.h"
#include "core/timer.h"
#include "fake_screen.h"
#include "game_harness.h"
#include "log_capture.h"
#include "math/vector2.h"
#include "platform/messages.h"
#include "system/gfxrenderer.h"
#include "test_support.h"

namespace {

using AppTest::calls;
using AppTest::g_results;
using AppTest::makeFake;
using Harness::cGameHarness;

// Sound is off. Every mode but comics is listed with no screen, then the splash, the menu and the
// battlefield get recording fakes. Indexing the list by mode works because the modes are added in
// their order, 0 to 5.
cGameHarness::Options fakeScreens() {
  cGameHarness::Options options;
  options.sound = false;
  for (Int mode : {kModeSplash, kModeMainMenu, kModeSelection, kModeBattlefield, kModeShop, kModeOptions})
    options.screens.emplace_back(mode, nullptr);
  options.screens[kModeSplash].second = &makeFake<kModeSplash>;
  options.screens[kModeMainMenu].second = &makeFake<kModeMainMenu>;
  options.screens[kModeBattlefield].second = &makeFake<kModeBattlefield>;
  return options;
}

// Keeps the calls ending in " <mode>": for mode 1, "draw 1" stays and "draw 0" goes.
std::vector<std::string> callsOf(Int mode) {
  std::vector<std::string> of;
  const std::string suffix = " " + std::to_string(mode);
  for (const std::string& call : calls())
    if (call.size() > suffix.size() && call.compare(call.size() - suffix.size(), suffix.size(), suffix) == 0)
      of.push_back(call);
  return of;
}

class Application : public ::testing::Test {
 protected:
  // The call list is static and shared by every test, so each test starts it empty.
  void SetUp() override { calls().clear(); }
};

// Frame one starts the game and precaches the splash, frame two loads it, and frame three draws
// and then updates it.
TEST_F(Application, StartsUpInTheFirstFrameLoadsInTheSecondAndDrawsTheSplashInTheThird) {
  cGameHarness game(fakeScreens());
  EXPECT_EQ(getAppState(), kStateNotStarted);
  game.frames(1);
  EXPECT_EQ(getAppState(), kStateLoading);
  EXPECT_EQ(getAppMode(), kModeSplash);
  EXPECT_NE(g_game_state, nullptr);
  EXPECT_EQ(callsOf(kModeSplash), (std::vector<std::string>{"precache 0"}));
  game.frames(1);
  EXPECT_EQ(getAppState(), kStateRunning);
  EXPECT_EQ(callsOf(kModeSplash), (std::vector<std::string>{"precache 0", "load 0"}));
  game.frames(1);
  EXPECT_EQ(callsOf(kModeSplash), (std::vector<std::string>{"precache 0", "load 0", "draw 0", "update 0"}));
}

TEST_F(Application, TheSplashLeadsToTheMenuAndItsManagersAppear) {
  cGameHarness game(fakeScreens());
  game.frames(3);
  EXPECT_EQ(cGameSoundManager::instance(), nullptr);
  // The splash's next update answers done; only then do the game-wide managers such as sound
  // appear.
  g_results[kModeSplash] = kResultDone;
  game.frames(1);
  EXPECT_EQ(getAppMode(), kModeMainMenu);
  EXPECT_NE(cGameSoundManager::instance(), nullptr);
  // The switch's frame loads the menu at its end; the next one draws it.
  EXPECT_EQ(callsOf(kModeMainMenu), (std::vector<std::string>{"precache 1", "load 1"}));
  game.frames(1);
  EXPECT_EQ(callsOf(kModeMainMenu), (std::vector<std::string>{"precache 1", "load 1", "draw 1", "update 1"}));
}

// A dialog whose clicks the test scripts.
Int g_click = 0;
// Counters of dialog draws and constructions, reset by the tests that read them.
int g_dialog_draws = 0;
int g_dialogs_made = 0;

class cScriptedDialog : public iModalDialog {
 public:
  cScriptedDialog() { ++g_dialogs_made; }
  void draw() override { ++g_dialog_draws; }
  // The click is answered once and reset to 0, so a set click acts on one update only.
  Int update(Float) override { return std::exchange(g_click, 0); }
};

cGameHarness::Options withDialogs() {
  cGameHarness::Options options = fakeScreens();
  // Every dialog request, whatever the file, gets a scripted dialog.
  options.dialogs = [](const char*) -> std::unique_ptr<iModalDialog> { return std::make_unique<cScriptedDialog>(); };
  return options;
}

TEST_F(Application, TheExitConfirmationHoldsTheFrameAndItsRightButtonGoesBack) {
  cGameHarness game(withDialogs());
  game.frames(3);
  game.requestClose();
  game.frames(1);
  ASSERT_NE(getModalDialog(), nullptr);
  calls().clear();
  g_dialog_draws = 0;
  // While the dialog is up, each frame draws the splash under it but never updates the splash.
  game.frames(3);
  EXPECT_EQ(callsOf(kModeSplash), (std::vector<std::string>{"draw 0", "draw 0", "draw 0"}));
  EXPECT_EQ(g_dialog_draws, 3);
  // Button 2 closes the dialog in that frame; the next frame updates the splash again.
  g_click = 2;
  game.frames(1);
  EXPECT_EQ(getModalDialog(), nullptr);
  calls().clear();
  game.frames(1);
  EXPECT_EQ(callsOf(kModeSplash), (std::vector<std::string>{"draw 0", "update 0"}));
  EXPECT_FALSE(game.ended());
}

TEST_F(Application, TheLeftButtonEndsTheRunWritingTheSettings) {
  cGameHarness game(withDialogs());
  game.frames(3);
  game.requestClose();
  game.frames(2);
  // Button 1 ends the run but keeps the dialog up; the following frame reports false and the
  // shutdown writes the settings.
  g_click = 1;
  game.frames(1);
  EXPECT_NE(getModalDialog(), nullptr);
  EXPECT_FALSE(game.frames(1));
  EXPECT_TRUE(game.ended());
  EXPECT_TRUE(game.shutdownResult());
  // The end of the run also deletes the game state.
  EXPECT_EQ(g_game_state, nullptr);
  EXPECT_TRUE(TestSupport::fileExists(game.writablePath("sys/settings.xml")));
}

TEST_F(Application, ConfirmingTheExitDuringABattleKeepsTheHeroSlots) {
  cGameHarness::Options options = withDialogs();
  cGameHarness game(options);
  game.frames(3);
  g_results[kModeSplash] = kResultDone;
  game.frames(3);
  // Forced into a battle so that quitting exercises the battlefield's beforeExit ahead of its
  // purge.
  switchMode(kModeBattlefield, true);
  game.frames(2);
  game.requestClose();
  game.frames(1);
  g_click = 1;
  calls().clear();
  game.frames(2);
  EXPECT_TRUE(game.ended());
  EXPECT_EQ(callsOf(kModeBattlefield), (std::vector<std::string>{"draw 3", "before exit 3", "purge 3"}));
}

TEST_F(Application, WithoutAConfirmationDialogClosingTheWindowEndsTheRun) {
  cGameHarness::Options options = fakeScreens();
  // A factory that makes nothing turns the close request straight into the end of the run.
  options.dialogs = [](const char*) -> std::unique_ptr<iModalDialog> { return nullptr; };
  cGameHarness game(options);
  game.frames(3);
  game.requestClose();
  game.frames(2);
  EXPECT_TRUE(game.ended());
}

TEST_F(Application, ATerminationSignalEndsTheRunWithoutAsking) {
  cGameHarness game(withDialogs());
  game.frames(3);
  Platform::quitOnTerminationSignals();
  // Counted from here so that only dialogs made after the signal count, and none may be made.
  g_dialogs_made = 0;
  std::raise(SIGTERM);
  game.frames(1);
  EXPECT_TRUE(game.ended());
  EXPECT_EQ(g_dialogs_made, 0);
  EXPECT_TRUE(TestSupport::fileExists(game.writablePath("sys/settings.xml")));
}

TEST_F(Application, ThePointerReachesTheScreensThroughTheRealInputPath) {
  cGameHarness game(fakeScreens());
  game.frames(3);
  EXPECT_FALSE(isPointerToggled(0));
  game.pointerDown(Vector2(300.0f, 200.0f));
  game.frames(1);
  Vector2 at;
  EXPECT_EQ(isPointerPressed(), 1);
  EXPECT_TRUE(isPointerDown(0, &at));
  EXPECT_EQ(at, Vector2(300.0f, 200.0f));
  // Toggled is true only in the frame the press arrives and false the frame after; the release
  // toggles it again.
  EXPECT_TRUE(isPointerToggled(0));
  game.frames(1);
  EXPECT_FALSE(isPointerToggled(0));
  game.pointerUp(Vector2(300.0f, 200.0f));
  game.frames(1);
  EXPECT_EQ(isPointerPressed(), 0);
  EXPECT_TRUE(isPointerToggled(0));
}

TEST_F(Application, LosingTheWindowClearsThePointerAndPausesOnlyABattle) {
  cGameHarness game(fakeScreens());
  game.frames(3);
  game.pointerDown(Vector2(10.0f, 10.0f));
  game.frames(2);
  Harness::cLogCapture log;
  // Losing focus clears the pointer and logs the pause, but the splash gets no pause call; a
  // battle gets one first.
  game.setFocus(false);
  game.frames(1);
  EXPECT_EQ(isPointerPressed(), 0);
  EXPECT_FALSE(isPointerToggled(0));
  EXPECT_TRUE(log.saw(" --- Game paused."));
  const std::vector<std::string> splash = callsOf(kModeSplash);
  EXPECT_EQ(std::find(splash.begin(), splash.end(), "pause 0"), splash.end());
  game.setFocus(true);
  game.frames(1);
  EXPECT_TRUE(log.saw(" --- Game unpaused."));

  g_results[kModeSplash] = kResultDone;
  game.frames(2);
  switchMode(kModeBattlefield, true);
  game.frames(2);
  calls().clear();
  game.setFocus(false);
  game.frames(1);
  EXPECT_EQ(callsOf(kModeBattlefield).front(), "pause 3");
}

TEST_F(Application, TheGameRunsWithoutAnyScreen) {
  cGameHarness::Options options;
  // Every factory is null: the missing splash moves on by itself, and the game settles in the main
  // menu with its managers.
  for (Int mode = 0; mode < kModeCount; ++mode) options.screens.emplace_back(mode, nullptr);
  cGameHarness game(options);
  game.frames(10);
  EXPECT_EQ(getAppMode(), kModeMainMenu);
  EXPECT_EQ(getAppState(), kStateRunning);
  EXPECT_NE(cGameSoundManager::instance(), nullptr);
}

TEST_F(Application, TheFrameTimeIsTheTestsWhateverTheMachine) {
  cGameHarness game(fakeScreens());
  // The harness sets the frame time and rate, and the engine's timer, logic and renderer report
  // those values.
  game.setFrameTime(0.05f);
  game.setFps(12.0f);
  game.frames(5);
  EXPECT_EQ(Engine::iLogic::instance()->m_fps, 12.0f);
  EXPECT_EQ(gfxRenderer::instance()->getFps(), 12.0f);
  EXPECT_FLOAT_EQ(Engine::iTime::instance()->getDelta(), 0.05f);
}

}  // namespace
