#pragma once
// The particle kit's graphics device on the game's renderer. Both draw on one
// device, so both keep one view of its state: before the adapter changes a
// state or draws it flushes the renderer's pending quads, and it changes
// state through the renderer's cached setters (the renderer, for its part,
// flushes the kit's batch before it draws, through its particle flush hook).
//
// Buffers live in memory and are drawn from there; every quad of a run
// shares one index buffer made once for the kit's largest batch, its base
// vertex chosen by the first quad. Textures are A8R8G8B8 device textures
// made from the kit's R, G, B, A bitmaps.
#include <memory>
#include <vector>

#include "core/types.h"
#include "platform/particles/pyro.h"

class gfxRenderer;
class iRenderDevice;

namespace PyroParticles {

class CIndexBuffer_D3D8;

class CGraphicsDevice_D3D8 : public PyroGraphics::IDevice {
 public:
  // The kit's blend codes 0..8 as the device's blend factors.
  static constexpr int kBlendCodeCount = 9;
  static UInt blendFactor(int code);
  // The device's vertex format of the kit's format flags; 0 without a position.
  static UInt vertexFormat(UInt flags);

  // Draws through renderer (not owned) and builds the shared index buffer
  // for quadCount quads. Throws CPyroGraphicsException "Can't create quad
  // index buffer" when it cannot.
  CGraphicsDevice_D3D8(gfxRenderer* renderer, Int quadCount);
  ~CGraphicsDevice_D3D8() override;

  // State 0 (alpha blending) only; other states are ignored.
  int SetRenderState(int state, int value) override;
  int SetBlendMode(int source, int destination) override;
  int CreateVertexBuffer2(std::unique_ptr<PyroGraphics::IVertexBuffer2>& out, std::uint32_t vertexCount,
                          std::uint32_t vertexSize, std::uint32_t format, std::uint32_t flags) override;
  int CreateIndexBuffer(std::unique_ptr<PyroGraphics::IIndexBuffer>& out, std::uint32_t flags,
                        std::uint32_t indexCount, std::uint32_t format) override;
  // Names the file whose frames are made next, for the line logged when a
  // frame does not fit in the budget of what the game holds; unnamed, the
  // line says "effect frame W x H".
  void setFrameSource(const String& file) { m_frame_source = file; }
  // Exchanges bytes 0 and 2 of every pixel: R, G, B, A becomes the device's
  // B, G, R, A (A8R8G8B8 in memory). Charges width x height x 4 to the
  // budget before the device texture is made, held by the texture; past the
  // budget there is no texture and the answer is Err::OutOfMemory.
  int CreateTexture(std::unique_ptr<PyroGraphics::ITexture>& out, PyroGraphics::CBitmap* bitmap,
                    std::uint32_t flags) override;
  int CreateBitmap(std::unique_ptr<PyroGraphics::CBitmap>& out, void* pixels, int width, int height,
                   int format) override;
  // The kit's quads are in the renderer's coordinates already: ignored.
  int SetTransform(const float matrix[3][4]) override;
  int SetTexture(int stage, PyroGraphics::ITexture* texture) override;
  int RenderQuads2(PyroGraphics::IVertexBuffer2* buffer, std::uint32_t firstQuad, std::uint32_t quadCount) override;
  int GetColorOrder() override { return PyroGraphics::kColorOrderArgb; }

  const CIndexBuffer_D3D8& getQuadIndices() const { return *m_quad_indices; }

 private:
  // A copy of the run's vertices (position, then colour) darkened by the
  // renderer's shade.
  const std::uint8_t* shaded(const std::uint8_t* vertices, UInt count, UInt stride);
  iRenderDevice* device() const;

  gfxRenderer* m_renderer;
  std::unique_ptr<CIndexBuffer_D3D8> m_quad_indices;
  UInt m_quad_count = 0;
  // The vertices of the last run drawn under the renderer's shade.
  std::vector<std::uint8_t> m_shaded;
  String m_frame_source;
};

}  // namespace PyroParticles
