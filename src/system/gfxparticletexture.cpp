/*
 * On deletion, releases its device reference; the budget charge goes with its member.
 */
#include "system/gfxparticletexture.h"

namespace PyroParticles {

CTexture_D3D8::~CTexture_D3D8() {
  if (m_texture) m_texture->release();
}

}  // namespace PyroParticles
