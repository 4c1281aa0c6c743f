/*
 * Holds vertexCount x vertexSize bytes, which SetData fills and the adapter draws from directly.
 */
#include "system/gfxparticlevertexbuffer.h"

#include <cstring>

#include "platform/gfx/types.h"

namespace PyroParticles {

CVertexBuffer_D3D8::CVertexBuffer_D3D8(UInt vertexCount, UInt vertexSize, UInt flags, UInt fvf)
    : m_bytes(static_cast<std::size_t>(vertexCount) * vertexSize),
      m_vertex_count(vertexCount),
      m_vertex_size(vertexSize),
      m_flags(flags),
      m_fvf(fvf) {}

int CVertexBuffer_D3D8::SetData(const void* data, std::uint32_t offset, std::uint32_t size) {
  // Subtracting offset from the room instead of adding size to offset keeps the test from
  // wrapping. An empty copy still answers Ok.
  if (!data || offset > m_bytes.size() || size > m_bytes.size() - offset) return Platform::Gfx::Err::InvalidCall;
  if (size > 0) std::memcpy(m_bytes.data() + offset, data, size);
  return Platform::Gfx::Err::Ok;
}

}  // namespace PyroParticles
