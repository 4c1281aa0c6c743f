#pragma once
// 16-bit indices the device adapter keeps in memory for the particle kit:
// the shared quad index buffer. Lock hands out the indices, Unlock takes
// them back.
#include <vector>

#include "core/types.h"
#include "platform/particles/pyro.h"

namespace PyroParticles {

class CIndexBuffer_D3D8 : public PyroGraphics::IIndexBuffer {
 public:
  explicit CIndexBuffer_D3D8(UInt indexCount) : m_indices(indexCount) {}

  int Lock() override;
  int Unlock() override;
  // The indices while locked, else null.
  void* GetData() override { return m_locked ? m_indices.data() : nullptr; }

  const UInt16* getIndices() const { return m_indices.data(); }
  UInt getIndexCount() const { return static_cast<UInt>(m_indices.size()); }

 private:
  std::vector<UInt16> m_indices;
  Bool m_locked = false;
};

}  // namespace PyroParticles
