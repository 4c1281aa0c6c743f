#include "platform/message_box.h"

#include <SDL.h>

#include <cstdio>

#include "platform/video.h"

namespace Platform {

void showWarningBox(const String& title, const String& text) {
  if (title == text)
    std::fprintf(stderr, "%s\n", text.c_str());
  else
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  // On SDL's hidden drivers (the tests) no box may wait for a click, and
  // without a display the line above is all there is: SDL's attempt would
  // add a library's lines after it.
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  if ((requested && !isVideoDriverUsable(requested, nullptr)) || !hasDisplay()) return;
  // SDL shows a box before its video starts too.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), text.c_str(), nullptr);
}

}  // namespace Platform
