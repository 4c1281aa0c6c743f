#pragma once
// The size of the window's GL surface as the window system has it. SDL's
// idea of the drawable can differ: its offscreen driver keeps the surface it
// made when the window is resized.
#include "core/types.h"

struct SDL_Window;

namespace Platform::Gfx {

// The current context's draw surface (EGL or GLX); SDL's drawable size of
// the window when neither knows the context.
void currentSurfaceSize(SDL_Window* window, Int& width, Int& height);

}  // namespace Platform::Gfx
