#include "platform/video.h"

#include <SDL.h>

#include <stdexcept>

namespace Platform {

namespace {

void quitVideo() {
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (SDL_WasInit(0) == 0) SDL_Quit();
}

}  // namespace

Bool isVideoDriverUsable(const String& driver, const char* requested) {
  if (driver != "offscreen" && driver != "dummy") return true;
  return requested && SDL_strcasecmp(requested, driver.c_str()) == 0;
}

cVideo::cVideo() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw std::runtime_error(String("No display found: ") + SDL_GetError());
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!isVideoDriverUsable(driver ? driver : "", SDL_getenv("SDL_VIDEODRIVER"))) {
    quitVideo();
    throw std::runtime_error("No display found: start the game in a graphical session.");
  }
}

cVideo::~cVideo() { quitVideo(); }

}  // namespace Platform
