#pragma once
// The main window: an SDL window with the few window-system operations the
// engine uses. Its minimised state is tracked from the window's own events,
// so a window can also be made without SDL for tests.
#include "core/types.h"

struct SDL_Window;

namespace Platform {

class cWindow {
 public:
  // A hidden, fixed-size window able to hold an OpenGL context.
  cWindow(const String& title, Int width, Int height);
  // A window without a system window, for tests.
  cWindow();
  ~cWindow();
  cWindow(const cWindow&) = delete;
  cWindow& operator=(const cWindow&) = delete;

  SDL_Window* getSdlWindow() const { return m_sdl; }
  UInt getWindowId() const;

  Bool isMinimised() const { return m_minimised; }
  void setMinimised(Bool minimised) { m_minimised = minimised; }

  void minimise();
  void restore();
  void raise();
  // The pointer relative to the window's top-left corner, in pixels; (0, 0)
  // without a system window.
  void cursorPosition(Int& x, Int& y) const;

 private:
  SDL_Window* m_sdl = nullptr;
  Bool m_minimised = false;
};

using WindowHandle = cWindow*;

// Shows or hides the system's mouse cursor.
void setCursorVisible(Bool visible);

}  // namespace Platform
