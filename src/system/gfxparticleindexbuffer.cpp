/*
 * Lock and Unlock only toggle the flag that gates GetData; a second Lock, or an Unlock with no
 * Lock, returns InvalidCall.
 */
#include "system/gfxparticleindexbuffer.h"

#include "platform/gfx/types.h"

namespace PyroParticles {

int CIndexBuffer_D3D8::Lock() {
  if (m_locked) return Platform::Gfx::Err::InvalidCall;
  m_locked = true;
  return Platform::Gfx::Err::Ok;
}

int CIndexBuffer_D3D8::Unlock() {
  if (!m_locked) return Platform::Gfx::Err::InvalidCall;
  m_locked = false;
  return Platform::Gfx::Err::Ok;
}

}  // namespace PyroParticles
