#pragma once
// Where each part of a flexible-format vertex lies.
#include "platform/gfx/types.h"

namespace Platform::Gfx {

struct VertexLayout {
  Bool valid = false;
  Bool rhw = false;
  UInt normal = 0, diffuse = 0, tex = 0;
  Bool has_normal = false, has_diffuse = false;
  UInt tex_count = 0;
  UInt size = 0;
  // Blend weights (Floats after the position) of the XYZB formats.
  UInt betas = 0;
  Bool last_beta_ubyte4 = false;
};

// The layout of a vertex format; `valid` false for an unknown position type.
VertexLayout layoutOf(UInt fvf);

}  // namespace Platform::Gfx
