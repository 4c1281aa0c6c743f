// The Direct3D object: display facts, format checks and device creation on
// the SDL window's GL context.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include "gl_formats.h"
#include "platform/gfx/device.h"
#include "platform/gfx/display.h"

namespace Platform::Gfx {

// Null unless SDL's video subsystem has been initialised.
cSystem* createSystem() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return nullptr;
  return new cSystem();
}

cSystem::cSystem() = default;

UInt cSystem::release() {
  delete this;
  return 0;
}

Result cSystem::getAdapterDisplayMode(DisplayMode* mode) const {
  if (!mode) return Err::InvalidCall;
  *mode = getDisplayFacts(nullptr).mode;
  // A mode with a zero side is reported as NotAvailable.
  return mode->width > 0 && mode->height > 0 ? Err::Ok : Err::NotAvailable;
}

// Only an X8R8G8B8 adapter format passes. With depth-stencil usage, only D24S8 and D15S1 are
// accepted; any other usage accepts every format.
Result cSystem::checkDeviceFormat(UInt adapter_format, UInt usage, UInt format) const {
  if (adapter_format != Format::X8R8G8B8) return Err::NotAvailable;
  if (usage & Usage::DepthStencil) return format == Format::D24S8 || format == Format::D15S1 ? Err::Ok : Err::NotAvailable;
  return Err::Ok;
}

Result cSystem::createDevice(SDL_Window* window, const PresentParameters& params, cDevice** out) {
  if (!out || !window) return Err::InvalidCall;
  *out = nullptr;
  // The context is made current before the device exists, so createBackBuffer's GL calls act on
  // it.
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) return Err::NotAvailable;
  SDL_GL_MakeCurrent(window, context);
  // The frame clock paces frames; a failing call (no vsync) changes nothing.
  SDL_GL_SetSwapInterval(0);
  cDevice* device = new cDevice(window, context, params);
  if (!device->createBackBuffer()) {
    delete device;
    return Err::NotAvailable;
  }
  // A single white texel: sampling it gives 1 in every channel, so modulating by it leaves the
  // other argument unchanged.
  GLuint white = 0;
  glGenTextures(1, &white);
  glBindTexture(GL_TEXTURE_2D, white);
  const UInt pixel = 0xFFFFFFFFu;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &pixel);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  device->m_white_texture = white;
  device->m_texture_swizzle = texturesSwizzle();
  // The default state is applied last, after the white texture and the swizzle choice are set on
  // the device.
  device->restoreDefaultState();
  *out = device;
  return Err::Ok;
}

}  // namespace Platform::Gfx
