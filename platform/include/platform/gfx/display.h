#pragma once
// What the graphics service asks of the window system: the desktop mode, the
// work area, the window frame, and placing the window or making it full
// screen. Tests replace the display's answers with their own.
#include "core/types.h"
#include "platform/gfx/types.h"

struct SDL_Window;

namespace Platform::Gfx {

struct DisplayFacts {
  DisplayMode mode;  // the desktop mode
  Int workWidth = 0;
  Int workHeight = 0;
  // Frame around the drawing area of a window (0 when the system cannot tell).
  Int frameLeft = 0, frameTop = 0, frameRight = 0, frameBottom = 0;
  // Whether a full-screen request is granted; only an override (a test)
  // answers with this, the real display is asked after each request.
  Bool fullscreenGranted = true;
};

// The facts of the first display (or the override).
DisplayFacts getDisplayFacts(SDL_Window* window);
// Replaces the display's answers until called with null (tests).
void overrideDisplayFacts(const DisplayFacts* facts);

// Full screen over the whole display (desktop mode), or back to a window.
// False when full screen was asked for and the window system did not give
// the window the display's size (an X server without a window manager keeps
// the window as it was, while SDL reports the display's size); the window is
// then back in a window.
Bool setWindowFullscreen(SDL_Window* window, Bool fullscreen);
// Places the window's drawing area at (x, y) with that size and shows it.
void placeWindow(SDL_Window* window, Int x, Int y, Int width, Int height);
void showWindow(SDL_Window* window);
// Drawing area in screen pixels; false when the system cannot tell.
Bool getWindowClientRect(SDL_Window* window, Int& left, Int& top, Int& right, Int& bottom);

}  // namespace Platform::Gfx
