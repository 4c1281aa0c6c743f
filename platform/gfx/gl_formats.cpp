#include "gl_formats.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <cstdio>

namespace Platform::Gfx {

GlFormat glFormatOf(UInt format, Bool swizzle) {
  switch (format) {
    // Sized, so that no driver keeps fewer than 8 bits a channel. The
    // texels (B, G, R, A in memory) go in as R, G, B, A bytes where a
    // swizzle can swap red and blue back: Mesa then copies rows as they
    // are, while handed them as BGRA it swaps every texel of every upload
    // into its R, G, B, A storage (nearly half of a mission load's work).
    case Format::A8R8G8B8:
      if (swizzle) return {4, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, true};
      return {4, GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
    case Format::X8R8G8B8:
      return {4, GL_RGB8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
    case Format::R5G6B5:
      return {2, GL_RGB5, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case Format::A4R4G4B4:
      return {2, GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
    case Format::A1R5G5B5:
      return {2, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    case Format::X1R5G5B5:
      return {2, GL_RGB5, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    default:
      return {};
  }
}

Bool texturesSwizzle() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  Int major = 0, minor = 0;
  if (version && std::sscanf(version, "%d.%d", &major, &minor) == 2 && (major > 3 || (major == 3 && minor >= 3)))
    return true;
  return SDL_GL_ExtensionSupported("GL_ARB_texture_swizzle") || SDL_GL_ExtensionSupported("GL_EXT_texture_swizzle");
}

}  // namespace Platform::Gfx
