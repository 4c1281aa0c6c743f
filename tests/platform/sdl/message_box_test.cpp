#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "box_capture.h"
#include "platform/message_box.h"
#include "platform/messages.h"

namespace {

using Platform::cWindow;

// A box belongs to the game's window while the player sees it, so a window
// manager keeps it above the window; without one (before the window is
// shown, once it is minimised) it stands alone, where the player sees it.
TEST(WarningBox, BelongsToTheGameWindowWhileThePlayerSeesIt) {
  enum class eWindow { None, WithoutSystemWindow, Hidden, Shown, Minimised };
  const struct {
    const char* what;
    eWindow window;
    bool belongs;
  } cases[] = {
      {"no window yet", eWindow::None, false},
      {"a window without a system window", eWindow::WithoutSystemWindow, false},
      {"the window made, not shown yet", eWindow::Hidden, false},
      {"the window on the screen", eWindow::Shown, true},
      {"the window minimised", eWindow::Minimised, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<cWindow> window;
    if (c.window == eWindow::WithoutSystemWindow) window = std::make_unique<cWindow>();
    if (c.window >= eWindow::Hidden) window = std::make_unique<cWindow>("box parent", 64, 64);
    if (c.window >= eWindow::Shown) SDL_ShowWindow(window->getSdlWindow());
    if (c.window == eWindow::Minimised) window->minimise();
    Platform::setMainWindow(window.get());
    {
      const TestSupport::cBoxCapture boxes;
      Platform::showWarningBox("Progress not loaded", "A box.");
      ASSERT_EQ(boxes.boxes().size(), 1u);
      EXPECT_EQ(boxes.boxes()[0].parent, c.belongs ? window->getSdlWindow() : nullptr);
    }
    Platform::setMainWindow(nullptr);
  }
}

// The text goes to stderr as well, after its title; a title that is the
// text's first line (a damaged data pack's box) is printed once.
TEST(WarningBox, PrintsItsTitleOnceOnStderr) {
  const struct {
    const char* title;
    const char* text;
    const char* printed;
  } cases[] = {
      {"Progress not loaded", "A box.", "Progress not loaded: A box.\n"},
      {"The pack is damaged.", "The pack is damaged.", "The pack is damaged.\n"},
      {"The pack is damaged.", "The pack is damaged.\n/data/a.pack", "The pack is damaged.\n/data/a.pack\n"},
      {"Error", "Errors in the pack.\nIt is damaged.", "Error: Errors in the pack.\nIt is damaged.\n"},
      {"Error", "", "Error: \n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.printed);
    const TestSupport::cBoxCapture boxes;
    ::testing::internal::CaptureStderr();
    Platform::showWarningBox(c.title, c.text);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.printed);
    EXPECT_EQ(boxes.boxes().size(), 1u);
  }
}

}  // namespace
