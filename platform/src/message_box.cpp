#include "platform/message_box.h"

#include <SDL.h>

#include <cstdio>

namespace Platform {

void showWarningBox(const String& title, const String& text) {
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) return;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), text.c_str(), nullptr);
}

}  // namespace Platform
