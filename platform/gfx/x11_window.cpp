/*
 * Asks SDL for the window's X display and window, then runs XSync so the server has handled
 * pending requests such as a resize. It then reads the server's own attributes, and answers false
 * when the window is not an X window or either query fails.
 */
#include "x11_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace Platform::Gfx {

bool x11WindowSize(SDL_Window* window, int& width, int& height) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  XSync(info.info.x11.display, False);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return false;
  width = attributes.width;
  height = attributes.height;
  return true;
}

}  // namespace Platform::Gfx
