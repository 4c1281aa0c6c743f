#pragma once
// How each texture format is stored and handed to GL.
#include "platform/gfx/types.h"

namespace Platform::Gfx {

struct GlFormat {
  UInt bytes_per_pixel = 0;  // 0: not a texture format
  UInt internal_format = 0;
  UInt format = 0;
  UInt type = 0;
  // The texels go in with red and blue swapped; the texture's swizzle swaps
  // them back when it is sampled.
  Bool swap_red_blue = false;
};

// `swizzle`: the context offers texture swizzles (texturesSwizzle).
GlFormat glFormatOf(UInt format, Bool swizzle);

// Whether the current context can swizzle a texture's channels (GL 3.3 or
// ARB/EXT_texture_swizzle).
Bool texturesSwizzle();

}  // namespace Platform::Gfx
