// OpenAL Soft and ALSA report a missing sound card on stderr, line after
// line, at every start; the game logs one line of its own instead.
#include "quiet_libraries.h"

#include <dlfcn.h>

#include <cstdlib>

namespace Engine {

namespace {

// ALSA's error handler is variadic; this one prints nothing.
void quietAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void quietAudioLibraries() {
  // A level the user set is kept (a developer hunting a sound problem).
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  // OpenAL Soft loads ALSA itself; the handler reaches that same library.
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
  if (!alsa) alsa = dlopen("libasound.so.2", RTLD_NOW);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set_handler = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
    set_handler(&quietAlsaError);
}

}  // namespace Engine
