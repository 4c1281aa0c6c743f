/*
 * Guards the start of SDL video: cVideo throws unless a display variable is set and SDL's chosen
 * driver is a real one, and quitVideo ends the subsystem on that failure and in the destructor.
 */
#include "platform/video.h"

#include <SDL.h>

#include <stdexcept>

namespace Platform {

namespace {

constexpr const char* kNoDisplay = "No display found: start the game in a graphical session.";

Bool isSet(const char* name) {
  const char* value = SDL_getenv(name);
  return value && *value;
}

void quitVideo() {
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // SDL_WasInit(0) gives the mask of every subsystem still running; only when none is left does
  // SDL itself end.
  if (SDL_WasInit(0) == 0) SDL_Quit();
}

}  // namespace

Bool isVideoDriverUsable(const String& driver, const char* requested) {
  if (driver != "offscreen" && driver != "dummy") return true;
  // The offscreen and dummy drivers pass only when SDL_VIDEODRIVER names them, in any letter case.
  return requested && SDL_strcasecmp(requested, driver.c_str()) == 0;
}

Bool hasDisplay() { return isSet("SDL_VIDEODRIVER") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY"); }

cVideo::cVideo() {
  if (!hasDisplay()) throw std::runtime_error(kNoDisplay);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw std::runtime_error(String("No display found: ") + SDL_GetError());
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!isVideoDriverUsable(driver ? driver : "", SDL_getenv("SDL_VIDEODRIVER"))) {
    quitVideo();
    throw std::runtime_error(kNoDisplay);
  }
}

cVideo::~cVideo() { quitVideo(); }

}  // namespace Platform
