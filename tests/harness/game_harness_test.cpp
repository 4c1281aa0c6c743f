// The harness alone gives the game its focus, pointer and keys. Under a
// real window system (x11) the window's own events also reach SDL's queue:
// on a display another program shares, its window takes the focus, which
// paused the game and released the input devices, so that a press made by
// the harness was lost before its release. Such events are pushed here
// straight into SDL's queue, as the window system puts them.
#include "game_harness.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/frontendscreens.h"
#include "log_capture.h"
#include "mainmenu/mainmenu.h"
#include "profile_files.h"

namespace {

void windowSystem(SDL_Event event) { SDL_PushEvent(&event); }

SDL_Event windowEvent(Uint8 what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
  event.window.event = what;
  return event;
}

TEST(GameHarness, TheWindowSystemsFocusAndPointerDoNotComeBetweenAPressAndItsRelease) {
  Harness::cGameHarness game;
  game.frames(3);
  ASSERT_TRUE(game.toMainMenu());
  game.type("Keeper");
  game.frames(1);
  const std::optional<Rect> ok = game.find("btnok");
  ASSERT_TRUE(ok);
  const Vector2 at((ok->left + ok->right) / 2.0f, (ok->top + ok->bottom) / 2.0f);
  Harness::cLogCapture log;
  game.pointerDown(at);
  // Another window takes the focus and gives it back; the real pointer
  // enters the window elsewhere and presses there.
  windowSystem(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  windowSystem(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  windowSystem(windowEvent(SDL_WINDOWEVENT_ENTER));
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 5;
  motion.motion.y = 5;
  windowSystem(motion);
  game.frames(1);
  game.pointerUp(at);
  game.frames(2);
  EXPECT_FALSE(log.saw(" --- Game paused.")) << "the game paused for another window";
  ASSERT_NE(getMainMenuScreen(), nullptr);
  EXPECT_FALSE(getMainMenuScreen()->isDialogOpen()) << "the OK's click was lost";
  EXPECT_EQ(Harness::currentUser(game.writablePath()), "Keeper");
  // The harness's own focus still reaches the game.
  game.setFocus(false);
  game.frames(1);
  EXPECT_TRUE(log.saw(" --- Game paused."));
}

}  // namespace
