#pragma once
// The kit's vertex batch: quads collected from every emitter drawn since the
// last flush, in order, split into runs of one texture and blend pair; a
// flush uploads them once and draws each run with its state.
#include <memory>
#include <vector>

#include "platform/particles/pyro.h"

namespace PyroParticles {

class VertexBatch {
 public:
  // Throws CPyroGraphicsException "Can't particles vertex buffer".
  void create(PyroGraphics::IDevice* device);
  void release();
  // Four vertices to fill for one quad, or null when nothing can be drawn;
  // a full batch is flushed first.
  BatchVertex* addQuad(PyroGraphics::ITexture* texture, int source, int destination);
  void flush();
  int colorOrder() const { return m_colorOrder; }

 private:
  struct Run {
    PyroGraphics::ITexture* texture;
    int source;
    int destination;
    std::uint32_t first;
    std::uint32_t count;
  };

  PyroGraphics::IDevice* m_device = nullptr;
  std::unique_ptr<PyroGraphics::IVertexBuffer2> m_buffer;
  std::vector<BatchVertex> m_vertices;
  std::vector<Run> m_runs;
  std::uint32_t m_quads = 0;
  int m_colorOrder = PyroGraphics::kColorOrderArgb;
  bool m_flushing = false;
};

}  // namespace PyroParticles
