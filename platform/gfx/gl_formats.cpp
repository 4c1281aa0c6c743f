#include "gl_formats.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace Platform::Gfx {

GlFormat glFormatOf(UInt format) {
  switch (format) {
    // Unsized: GL keeps the pictures in the layout they are handed in, a
    // copy per row. Asked for GL_RGBA8, Mesa stores R, G, B, A and swaps
    // every texel of every upload: nearly half of a mission load's work.
    case Format::A8R8G8B8:
      return {4, GL_RGBA, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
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

}  // namespace Platform::Gfx
