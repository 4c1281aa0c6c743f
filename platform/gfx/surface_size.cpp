/*
 * Asks the current EGL context's draw surface for its size first, then the current GLX drawable,
 * and falls back to SDL's drawable size of the window. An answer is only taken when both sides are
 * positive; otherwise the next source is asked.
 */
#include "surface_size.h"

#include <EGL/egl.h>
#include <SDL.h>
// Last: Xlib's macros (Bool, None, Status) must not reach other headers.
#include <GL/glx.h>

namespace Platform::Gfx {

void currentSurfaceSize(SDL_Window* window, Int& width, Int& height) {
  if (eglGetCurrentContext() != EGL_NO_CONTEXT) {
    EGLint w = 0, h = 0;
    const EGLDisplay display = eglGetCurrentDisplay();
    const EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    if (eglQuerySurface(display, surface, EGL_WIDTH, &w) && eglQuerySurface(display, surface, EGL_HEIGHT, &h) &&
        w > 0 && h > 0) {
      width = w;
      height = h;
      return;
    }
  }
  if (glXGetCurrentContext()) {
    unsigned int w = 0, h = 0;
    ::Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    glXQueryDrawable(display, drawable, GLX_WIDTH, &w);
    glXQueryDrawable(display, drawable, GLX_HEIGHT, &h);
    // Zeros count as no answer and fall through to SDL.
    if (w > 0 && h > 0) {
      width = static_cast<Int>(w);
      height = static_cast<Int>(h);
      return;
    }
  }
  SDL_GL_GetDrawableSize(window, &width, &height);
}

}  // namespace Platform::Gfx
