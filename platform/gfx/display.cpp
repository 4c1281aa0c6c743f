// The window system's answers about the display, and placing the window.
#include "platform/gfx/display.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "x11_window.h"

namespace Platform::Gfx {

namespace {

std::optional<DisplayFacts>& overrideFacts() {
  static std::optional<DisplayFacts> facts;
  return facts;
}

// A window manager may take a moment to resize the window; without one the
// size never changes, and this wait is the price of finding out.
constexpr Uint32 kFullscreenWaitMs = 500;

Bool reachesDisplaySize(SDL_Window* window) {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window)), &mode) != 0) return true;
  const Uint32 start = SDL_GetTicks();
  for (;;) {
    int width = 0, height = 0;
    if (!x11WindowSize(window, width, height)) SDL_GetWindowSize(window, &width, &height);
    if (width == mode.w && height == mode.h) return true;
    if (SDL_GetTicks() - start >= kFullscreenWaitMs) return false;
    SDL_Delay(10);
  }
}

}  // namespace

DisplayFacts getDisplayFacts(SDL_Window* window) {
  if (overrideFacts()) return *overrideFacts();
  DisplayFacts f;
  const Int index = window ? std::max(0, SDL_GetWindowDisplayIndex(window)) : 0;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(index, &mode) == 0) {
    f.mode.width = static_cast<UInt>(mode.w);
    f.mode.height = static_cast<UInt>(mode.h);
    f.mode.refreshRate = static_cast<UInt>(mode.refresh_rate);
    f.mode.format = Format::X8R8G8B8;
  }
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(index, &usable) == 0) {
    f.workWidth = usable.w;
    f.workHeight = usable.h;
  } else {
    f.workWidth = static_cast<Int>(f.mode.width);
    f.workHeight = static_cast<Int>(f.mode.height);
  }
  // Unknown before the window is mapped and without a window manager: 0.
  if (window && SDL_GetWindowBordersSize(window, &f.frameTop, &f.frameLeft, &f.frameBottom, &f.frameRight) != 0)
    f.frameTop = f.frameLeft = f.frameBottom = f.frameRight = 0;
  return f;
}

void overrideDisplayFacts(const DisplayFacts* facts) {
  if (facts)
    overrideFacts() = *facts;
  else
    overrideFacts().reset();
}

Bool setWindowFullscreen(SDL_Window* window, Bool fullscreen) {
  if (!window) return true;
  if (overrideFacts()) {
    SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    return !fullscreen || overrideFacts()->fullscreenGranted;
  }
  if (!fullscreen) {
    SDL_SetWindowFullscreen(window, 0);
    return true;
  }
  // A window manager sizes a window when it maps it: a hidden one would
  // still show its old size.
  SDL_ShowWindow(window);
  if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0 && reachesDisplaySize(window)) return true;
  SDL_SetWindowFullscreen(window, 0);
  return false;
}

void placeWindow(SDL_Window* window, Int x, Int y, Int width, Int height) {
  if (!window) return;
  SDL_SetWindowSize(window, width, height);
  SDL_SetWindowPosition(window, x, y);
  SDL_ShowWindow(window);
}

void showWindow(SDL_Window* window) {
  if (!window) return;
  SDL_ShowWindow(window);
  SDL_RaiseWindow(window);
}

Bool getWindowClientRect(SDL_Window* window, Int& left, Int& top, Int& right, Int& bottom) {
  if (!window) return false;
  Int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window, &x, &y);
  SDL_GetWindowSize(window, &w, &h);
  if (w <= 0 || h <= 0) return false;
  left = x;
  top = y;
  right = x + w;
  bottom = y + h;
  return true;
}

}  // namespace Platform::Gfx
