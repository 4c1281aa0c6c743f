// A damaged picture that a screen's layout lists, placed in the writable
// folder where it wins over the pack: the screen opens without it, one log
// line names the file, and the game goes on. A truncated gfx/ui.png at the
// menu, gfx/shop.png in the shop and gfx/hud.png on entering a mission; an
// MNG that held libmng for half an hour, and one it read out of bounds with,
// as gfx/ui.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/modemachine.h"
#include "common/appmode.h"
#include "frontend_finder.h"
#include "game/game.h"
#include "game_harness.h"
#include "log_capture.h"
#include "selection_finder.h"
#include "test_images.h"

namespace {

using Harness::cGameHarness;

// A PNG cut inside its header chunk.
const std::string kCutPng("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\x01", 19);

enum class eWhere { Menu, Shop, Mission };

Bool runningIn(Int mode) { return getAppMode() == mode && getAppState() == kStateRunning; }

class DamagedPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    Harness::addFrontEndFinders();
    Harness::addSelectionFinders();
  }

  // From the splash through a new player to the first world's grid.
  void toMissions(cGameHarness& game) {
    game.tap("btnplay");
    ASSERT_TRUE(game.waitFor([&game] {
      if (runningIn(kModeSelection)) return true;
      if (runningIn(kModeComics)) game.tap(Vector2(900.0f, 700.0f));
      return false;
    }));
    game.frames(1);
    game.tap("world:0");
    game.frames(1);
  }
};

TEST_F(DamagedPictures, AreSkippedWithAnErrorNamingTheFileWhereTheScreenOpens) {
  const struct {
    const char* picture;
    eWhere where;
    Int mode;
    std::string bytes;
    const char* what;
  } cases[] = {
      {"gfx/ui.png", eWhere::Menu, kModeMainMenu, kCutPng, "cut PNG"},
      {"gfx/shop.png", eWhere::Shop, kModeShop, kCutPng, "cut PNG"},
      {"gfx/hud.png", eWhere::Mission, kModeBattlefield, kCutPng, "cut PNG"},
      {"gfx/ui.png", eWhere::Menu, kModeMainMenu, TestSupport::mngOfEmptyFrames(4096, 20000),
       "MNG of more work than its size allows"},
      {"gfx/ui.png", eWhere::Menu, kModeMainMenu, TestSupport::mngWithImageOfHeight0(), "MNG, image of height 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + ", " + c.what);
    Harness::cLogCapture log;
    cGameHarness::Options options;
    options.files = {{c.picture, c.bytes}};
    cGameHarness game(options);
    game.frames(3);
    ASSERT_TRUE(game.toMainMenu());
    game.createPlayer("Tester");
    if (c.where != eWhere::Menu) toMissions(game);
    if (c.where == eWhere::Shop) game.tap("btnshop");
    if (c.where == eWhere::Mission) game.tap("mission:0");
    EXPECT_TRUE(game.waitFor([&c] { return runningIn(c.mode); }, 300));
    game.frames(5);
    EXPECT_FALSE(game.ended());
    EXPECT_TRUE(runningIn(c.mode));
    if (c.where == eWhere::Mission) {
      EXPECT_NE(cGame::instance(), nullptr);
    }
    // One line, however many widgets use the picture.
    const std::string file = "'" + game.writablePath(c.picture) + "'";
    const auto lines = log.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&file](const std::string& line) { return line.find(file) != std::string::npos; }),
              1)
        << "lines naming " << file;
    const std::string expected = "(EE) Texture " + file + ": ";
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [&expected](const std::string& line) { return line.rfind(expected, 0) == 0; }))
        << "no line starts with " << expected;
  }
}

}  // namespace
