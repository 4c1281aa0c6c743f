#pragma once
// The particle kit's vertex batch as the device adapter keeps it: the bytes
// in memory, drawn from there (the device draws from client memory anyway),
// with the kit's format flags, the device's vertex format and the stride.
#include <vector>

#include "core/types.h"
#include "platform/particles/pyro.h"

namespace PyroParticles {

class CVertexBuffer_D3D8 : public PyroGraphics::IVertexBuffer2 {
 public:
  CVertexBuffer_D3D8(UInt vertexCount, UInt vertexSize, UInt flags, UInt fvf);

  // Copies size bytes to offset; InvalidCall when they do not fit.
  int SetData(const void* data, std::uint32_t offset, std::uint32_t size) override;

  const std::uint8_t* getData() const { return m_bytes.data(); }
  UInt getVertexCount() const { return m_vertex_count; }
  UInt getVertexSize() const { return m_vertex_size; }
  UInt getFlags() const { return m_flags; }
  UInt getFvf() const { return m_fvf; }

 private:
  std::vector<std::uint8_t> m_bytes;
  UInt m_vertex_count;
  UInt m_vertex_size;
  UInt m_flags;
  UInt m_fvf;
};

}  // namespace PyroParticles
