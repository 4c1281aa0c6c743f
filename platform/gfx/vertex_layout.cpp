/*
 * Walks the FVF bits in Direct3D's order, adding each present part's size to a running offset and
 * noting where the normal, diffuse colour and texture coordinates start. The final offset becomes
 * the vertex size.
 */
#include "vertex_layout.h"

namespace Platform::Gfx {

VertexLayout layoutOf(UInt fvf) {
  VertexLayout l;
  UInt offset = 0;
  switch (fvf & Fvf::PositionMask) {
    case Fvf::Xyz: offset = 12; break;
    case Fvf::XyzRhw: offset = 16; l.rhw = true; break;
    case Fvf::XyzB1:
    case Fvf::XyzB2:
    case Fvf::XyzB3:
    case Fvf::XyzB4:
    case Fvf::XyzB5:
      // Direct3D spaces XyzB1..XyzB5 two apart above XyzRhw (0x004, then 0x006, 0x008 and so on),
      // so XyzB1 gives (6 - 4) / 2 = 1 weight and an offset of 12 + 4 = 16.
      l.betas = ((fvf & Fvf::PositionMask) - Fvf::XyzRhw) / 2;
      offset = 12 + 4 * l.betas;
      break;
    // An unknown position type returns the layout with valid false.
    default: return l;
  }
  l.last_beta_ubyte4 = (fvf & Fvf::LastBetaUByte4) != 0;
  if (fvf & Fvf::Normal) {
    l.has_normal = true;
    l.normal = offset;
    offset += 12;
  }
  // Point size and specular take space but their offsets are not recorded.
  if (fvf & Fvf::PSize) offset += 4;
  if (fvf & Fvf::Diffuse) {
    l.has_diffuse = true;
    l.diffuse = offset;
    offset += 4;
  }
  if (fvf & Fvf::Specular) offset += 4;
  l.tex = offset;
  l.tex_count = (fvf & Fvf::TexCountMask) >> Fvf::TexCountShift;
  // Every texture coordinate set counts as two Floats (8 bytes).
  offset += l.tex_count * 8;
  l.size = offset;
  l.valid = true;
  return l;
}

}  // namespace Platform::Gfx
