// Each screen of the game on the offscreen driver, as a new player meets it:
// the splash, the main menu with the player's creation, the main menu, the
// options, the achievements, the comics, the world strip, the first world's
// mission grid and the shop. Each frame, scaled to 512 pixels wide, is
// written to the test's folder ("screens/") and compared with its stored
// reference (tests/screens/reference/), so that a layout or art change that
// breaks a screen is seen. Nothing on the way logs a fault: a sprite whose
// picture could not be loaded is logged by name, so none drew untextured.
// The battlefield in play has its own picture test (tests/game/hud).
#include <gtest/gtest.h>

#include <string>

#include "app/modemachine.h"
#include "common/appmode.h"
#include "frontend_finder.h"
#include "game_harness.h"
#include "log_capture.h"
#include "math/random.h"
#include "screen_picture.h"
#include "selection_finder.h"
#include "test_support.h"

namespace {

using Harness::cGameHarness;

constexpr UInt kWidth = 512;
// Frames a screen is left to settle (fades, sliding pages) before its shot.
constexpr int kSettle = 90;

class Screens : public ::testing::Test {
 protected:
  void SetUp() override {
    Harness::addFrontEndFinders();
    Harness::addSelectionFinders();
    m_taken = TestSupport::freshDir("screens");
  }

  void tap(const std::string& query) {
    m_game.tap(query);
    m_game.frames(1);
  }

  void shot(const std::string& name) {
    SCOPED_TRACE(name);
    m_game.frames(kSettle);
    const Harness::cPicture picture = Harness::takePicture(kWidth);
    EXPECT_GT(Harness::countColours(picture), 200u) << "the screen shows something";
    EXPECT_TRUE(Harness::matchesReference(picture, "tests/screens/reference/" + name + ".png", m_taken + name + ".png"));
  }

  static Bool running(Int mode) { return getAppMode() == mode && getAppState() == kStateRunning; }

  Harness::cLogCapture m_log;  // before the game, which logs from its start
  cGameHarness m_game;
  std::string m_taken;
};

TEST_F(Screens, EachScreenLooksAsStored) {
  m_game.setFps(60.0f);
  randomSeed(20261214);
  m_game.frames(3);
  ASSERT_EQ(getAppMode(), kModeSplash);
  shot("splash");

  ASSERT_TRUE(m_game.waitFor([this] {
    if (running(kModeMainMenu)) return true;
    if (getAppMode() == kModeSplash) m_game.tap(Vector2(500.0f, 300.0f));
    return false;
  }));
  shot("menu_new_player");
  m_game.createPlayer("Tester");
  shot("menu");

  tap("btnoptions");
  ASSERT_TRUE(m_game.waitFor([] { return running(kModeOptions); }, 300));
  shot("options");
  EXPECT_FALSE(getScreen(kModeOptions)->hidesBelow()) << "the menu shows around the options";
  tap("btnleft");
  ASSERT_TRUE(m_game.waitFor([] { return running(kModeMainMenu); }, 300));

  tap("btnachievements");
  shot("achievements");
  tap("btnleft");
  m_game.frames(kSettle);

  tap("btnplay");
  ASSERT_TRUE(m_game.waitFor([] { return running(kModeComics) || running(kModeSelection); }));
  if (getAppMode() == kModeComics) {
    shot("comics");
    ASSERT_TRUE(m_game.waitFor([this] {
      if (running(kModeSelection)) return true;
      if (running(kModeComics)) m_game.tap(Vector2(900.0f, 700.0f));
      return false;
    }));
  }
  shot("selection_worlds");
  tap("world:0");
  shot("selection_missions");

  tap("btnshop");
  ASSERT_TRUE(m_game.waitFor([] { return running(kModeShop); }, 300));
  shot("shop");
  EXPECT_TRUE(getScreen(kModeShop)->hidesBelow()) << "the shop's backdrop hides the mission grid";
  for (const std::string& line : m_log.faults()) ADD_FAILURE() << "logged: " << line;
}

}  // namespace
