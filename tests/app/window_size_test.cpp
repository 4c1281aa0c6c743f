// The settings' window size through a whole start on a 1024 x 768 display
// without a window frame (a bare X server): the window the run gets, and the
// settings file it leaves on disk.
#include <SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <regex>
#include <string>

#include "core/engine.h"
#include "fake_display.h"
#include "fake_screen.h"
#include "game_harness.h"
#include "graphics/graphics.h"
#include "test_support.h"

namespace {

using Harness::cGameHarness;

// A value of the "graphics" group in the settings file as written (UTF-16
// with a byte-order mark; names and numbers are ASCII).
std::string writtenGraphicsValue(const std::string& path, const std::string& key) {
  const std::string bytes = TestSupport::readFile(path);
  std::string text;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) text.push_back(bytes[i]);
  std::smatch match;
  const std::regex pattern("<graphics[^>]* " + key + "=\"([^\"]*)\"");
  return std::regex_search(text, match, pattern) ? match[1].str() : "(missing)";
}

TEST(WindowSize, TheWindowFitsTheDisplayAndTheSettingsKeepThePlayersSize) {
  const struct {
    Int width, height;
    Bool fullscreen, granted;
    // What this run shows: a window of that size, or full screen.
    Int window_width, window_height;
    Bool shown_fullscreen;
  } cases[] = {
      {320, 240, false, true, 1024, 768, false},
      {4000, 3000, false, true, 1024, 768, false},
      {1920, 1080, true, false, 1024, 768, false},
      {4000, 3000, true, false, 1024, 768, false},
      {32767, 32767, true, false, 1024, 768, false},
      {320, 240, true, false, 1024, 768, false},
      {1280, 800, true, true, 1066, 800, true},
      // Widened to the display's shape beyond the Ints.
      {1024, 2000000000, true, true, INT_MAX, 2000000000, true},
  };
  for (const auto& c : cases) {
    const std::string name = std::to_string(c.width) + " x " + std::to_string(c.height) +
                             (c.fullscreen ? " full screen" : " window") + (c.granted ? "" : ", refused");
    const TestSupport::cFakeDisplay display(1024, 768, 1024, 768, c.granted);

    cGameHarness::Options options;
    options.sound = false;
    options.screens.emplace_back(kModeSplash, &AppTest::makeFake<kModeSplash>);
    options.files.emplace_back("sys/settings.xml", "<main><graphics width=\"" + std::to_string(c.width) +
                                                       "\" height=\"" + std::to_string(c.height) +
                                                       "\" fullscreen=\"" + (c.fullscreen ? "1" : "0") +
                                                       "\" reserve_sprite_count=\"1024\" /></main>");
    std::string settings_file;
    {
      cGameHarness game(options);
      settings_file = game.writablePath("sys/settings.xml");
      game.frames(3);
      Engine::iGraphics* graphics = Engine::iGraphics::instance();
      ASSERT_NE(graphics, nullptr);
      EXPECT_EQ(graphics->isFullscreen(), c.shown_fullscreen) << name;
      EXPECT_EQ(graphics->getWidth(), c.window_width) << name;
      EXPECT_EQ(graphics->getHeight(), c.window_height) << name;
      if (!c.shown_fullscreen) {
        int width = 0, height = 0;
        SDL_GetWindowSize(Engine::iEngine::instance()->getWindowHandle()->getSdlWindow(), &width, &height);
        EXPECT_EQ(width, c.window_width) << name;
        EXPECT_EQ(height, c.window_height) << name;
      }
    }
    // Another start on a larger display finds the player's own size.
    EXPECT_EQ(writtenGraphicsValue(settings_file, "width"), std::to_string(c.width)) << name;
    EXPECT_EQ(writtenGraphicsValue(settings_file, "height"), std::to_string(c.height)) << name;
  }
}

}  // namespace
