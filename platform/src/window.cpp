#include "platform/window.h"

#include <SDL.h>

#include <stdexcept>

namespace Platform {

cWindow::cWindow(const String& title, Int width, Int height) {
  // The click that brings the window to the front is the player's first
  // click on what it lands on; SDL would drop it.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(String("Can't start video: ") + SDL_GetError());
  // The window's framebuffer gets colour only: depth and stencil live in the
  // device's off-screen buffer, made for the frames that use them, and a
  // framebuffer without them lets Mesa's llvmpipe fill quads much faster.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  m_sdl = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                           SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
  if (!m_sdl) {
    const String error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("Can't create the window: " + error);
  }
}

cWindow::cWindow() = default;

cWindow::~cWindow() {
  if (m_sdl) {
    SDL_DestroyWindow(m_sdl);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

UInt cWindow::getWindowId() const { return m_sdl ? SDL_GetWindowID(m_sdl) : 0; }

void cWindow::minimise() {
  if (m_sdl) SDL_MinimizeWindow(m_sdl);
  m_minimised = true;
}

void cWindow::restore() {
  if (m_sdl) SDL_RestoreWindow(m_sdl);
  m_minimised = false;
}

void cWindow::raise() {
  if (m_sdl) SDL_RaiseWindow(m_sdl);
}

void cWindow::cursorPosition(Int& x, Int& y) const {
  x = y = 0;
  if (!m_sdl) return;
  int global_x = 0, global_y = 0, left = 0, top = 0;
  SDL_GetGlobalMouseState(&global_x, &global_y);
  SDL_GetWindowPosition(m_sdl, &left, &top);
  x = global_x - left;
  y = global_y - top;
}

void setCursorVisible(Bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

}  // namespace Platform
