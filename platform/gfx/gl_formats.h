#pragma once
// How each texture format is stored and handed to GL.
#include "platform/gfx/types.h"

namespace Platform::Gfx {

struct GlFormat {
  UInt bytes_per_pixel = 0;  // 0: not a texture format
  UInt internal_format = 0;
  UInt format = 0;
  UInt type = 0;
};

GlFormat glFormatOf(UInt format);

}  // namespace Platform::Gfx
