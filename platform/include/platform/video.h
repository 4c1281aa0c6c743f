#pragma once
// SDL's video for as long as the engine runs.
//
// Without a display SDL falls back to its offscreen driver by itself, and the
// program would run unseen, holding the single-instance lock. That driver and
// the dummy one are taken only when SDL_VIDEODRIVER names them (the tests do).
#include "core/types.h"

namespace Platform {

class cVideo {
 public:
  // Starts SDL's video; throws std::runtime_error naming the cause when no
  // display can be used.
  cVideo();
  // Stops the video, and SDL as a whole once no part of it runs any more, so
  // that its helpers (the D-Bus connection and the like) are released.
  ~cVideo();
  cVideo(const cVideo&) = delete;
  cVideo& operator=(const cVideo&) = delete;
};

// Whether SDL's driver `driver` may be used when the environment asked for
// `requested` (SDL_VIDEODRIVER, null when unset): any driver that shows a
// window, and the offscreen and dummy drivers only when asked for by name.
Bool isVideoDriverUsable(const String& driver, const char* requested);

// Whether the environment names a display (DISPLAY or WAYLAND_DISPLAY) or a
// driver (SDL_VIDEODRIVER). Asked before SDL starts: SDL's Wayland attempt
// prints a library's complaint of its own when there is none.
Bool hasDisplay();

}  // namespace Platform
