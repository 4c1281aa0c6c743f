/*
 * Gathers particle quads in one array, in runs that share one texture and blend pair, and draws
 * them all from a single buffer upload per flush.
 */
#include "vertex_batch.h"

namespace PyroParticles {

using namespace PyroGraphics;

void VertexBatch::create(IDevice* device) {
  // Recreating drops the old buffer and any quads not yet drawn.
  release();
  m_device = device;
  if (!device) return;
  const int result = device->CreateVertexBuffer2(m_buffer, kBatchQuadCapacity * 4, sizeof(BatchVertex),
                                                 VF_POSITION | VF_DIFFUSE | VF_TEX1, 0);
  if (result < 0 || !m_buffer) {
    m_buffer.reset();
    throw CPyroGraphicsException("Can't particles vertex buffer", result);
  }
  m_colorOrder = device->GetColorOrder();
  m_vertices.resize(kBatchQuadCapacity * 4);
}

void VertexBatch::release() {
  m_buffer.reset();
  m_runs.clear();
  m_quads = 0;
}

BatchVertex* VertexBatch::addQuad(ITexture* texture, int source, int destination) {
  if (!m_buffer || m_flushing) return nullptr;
  // Flushing a full batch first keeps m_quads at most kBatchQuadCapacity, so the returned slot
  // lies inside m_vertices.
  if (m_quads == kBatchQuadCapacity) flush();
  if (m_runs.empty() || m_runs.back().texture != texture || m_runs.back().source != source ||
      m_runs.back().destination != destination) {
    // Quads with textures A, A, then B give runs {first 0, count 2} and {first 2, count 1}.
    m_runs.push_back(Run{texture, source, destination, m_quads, 0});
  }
  ++m_runs.back().count;
  return &m_vertices[m_quads++ * 4];
}

void VertexBatch::flush() {
  if (m_quads == 0 || m_flushing) return;
  // The device may flush the program's own batch from inside these calls; a
  // flush of ours reached that way finds nothing to do.
  m_flushing = true;
  if (m_buffer->SetData(m_vertices.data(), 0, m_quads * 4 * sizeof(BatchVertex)) >= 0) {
    m_device->SetRenderState(kRenderStateAlphaBlend, 1);
    const Run* previous = nullptr;
    for (const Run& run : m_runs) {
      // Blend mode and texture are set only when they differ from the run before, which skips
      // repeated device calls.
      if (!previous || previous->source != run.source || previous->destination != run.destination) {
        m_device->SetBlendMode(run.source, run.destination);
      }
      if (!previous || previous->texture != run.texture) m_device->SetTexture(0, run.texture);
      m_device->RenderQuads2(m_buffer.get(), run.first, run.count);
      previous = &run;
    }
  }
  // The runs are cleared even when the upload fails, so those quads are dropped.
  m_runs.clear();
  m_quads = 0;
  m_flushing = false;
}

}  // namespace PyroParticles
