/*
 * Adapts the particle kit's device interface to the game's renderer. The kit's state changes go
 * through the renderer's cached setters, each after the renderer's queued quads are flushed. Its
 * vertex and index buffers are plain memory, and its textures are device textures filled from its
 * bitmaps. Its quad runs are drawn from client memory with one index list built in the
 * constructor, so construct it with the largest batch the kit will draw. Each run passes the
 * renderer's per-frame bound and, while the renderer shades, is darkened in a private copy before
 * the draw.
 */
#include "system/gfxparticle_d3d8.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "system/gfxparticleindexbuffer.h"
#include "system/gfxparticletexture.h"
#include "system/gfxparticlevertexbuffer.h"
#include "system/gfxrenderer.h"

namespace PyroParticles {

using namespace Platform::Gfx;
using namespace PyroGraphics;

namespace {

// The two triangles over a quad's four vertices, which run around it.
constexpr UInt16 kQuadCorners[6] = {0, 2, 3, 0, 1, 2};

// Rows locked and written at a time: a texture is filled a band at a time,
// so a large picture never needs a second block of its whole size beside
// its decoded pixels (one 4096 x 4096 frame took 64 MiB more).
constexpr std::size_t kBandBytes = 256 * 1024;

}  // namespace

// Codes map in order: 4 gives SrcAlpha and 8 gives SrcAlphaSat. Anything outside 0..8, such as 9
// or -1, gives 0, which SetBlendMode takes as no change.
UInt CGraphicsDevice_D3D8::blendFactor(int code) {
  static constexpr UInt kFactors[kBlendCodeCount] = {Blend::Zero,       Blend::One,          Blend::DestColor,
                                                     Blend::InvDestColor, Blend::SrcAlpha,   Blend::InvSrcAlpha,
                                                     Blend::DestAlpha,  Blend::InvDestAlpha, Blend::SrcAlphaSat};
  return code >= 0 && code < kBlendCodeCount ? kFactors[code] : 0;
}

// With no VF_POSITION there is no format, and CreateVertexBuffer2 refuses the buffer.
// VF_TRANSFORMED selects pre-transformed positions. For example, VF_POSITION | VF_DIFFUSE |
// VF_TEX1 gives Xyz | Diffuse | Tex1.
UInt CGraphicsDevice_D3D8::vertexFormat(UInt flags) {
  if (!(flags & VF_POSITION)) return 0;
  UInt fvf = (flags & VF_TRANSFORMED) ? Fvf::XyzRhw : Fvf::Xyz;
  if (flags & VF_DIFFUSE) fvf |= Fvf::Diffuse;
  if (flags & VF_TEX1) fvf |= Fvf::Tex1;
  if (flags & VF_TEX2) fvf |= Fvf::Tex2;
  if (flags & VF_TEX3) fvf |= Fvf::Tex3;
  if (flags & VF_TEX4) fvf |= Fvf::Tex4;
  return fvf;
}

// A quadCount of 0 or less gets InvalidCall without a buffer, and CreateIndexBuffer refuses more
// than 16384 quads, so the constructor throws in both cases. Quad q uses vertices 4q..4q+3, so
// quad 1 gets 4, 6, 7, 4, 5, 6. With at most 16384 quads, the highest index, 65535, still fits in
// 16 bits.
CGraphicsDevice_D3D8::CGraphicsDevice_D3D8(gfxRenderer* renderer, Int quadCount) : m_renderer(renderer) {
  std::unique_ptr<IIndexBuffer> indices;
  const int result =
      quadCount > 0 ? CreateIndexBuffer(indices, 0, static_cast<std::uint32_t>(quadCount) * 6, 0) : Err::InvalidCall;
  if (result < 0 || !indices || indices->Lock() < 0) {
    throw CPyroGraphicsException("Can't create quad index buffer", result < 0 ? result : Err::InvalidCall);
  }
  auto* data = static_cast<UInt16*>(indices->GetData());
  for (Int q = 0; q < quadCount; ++q) {
    for (Int k = 0; k < 6; ++k) data[6 * q + k] = static_cast<UInt16>(4 * q + kQuadCorners[k]);
  }
  indices->Unlock();
  // CreateIndexBuffer made the buffer as a CIndexBuffer_D3D8, so this downcast holds.
  m_quad_indices.reset(static_cast<CIndexBuffer_D3D8*>(indices.release()));
  m_quad_count = static_cast<UInt>(quadCount);
}

CGraphicsDevice_D3D8::~CGraphicsDevice_D3D8() = default;

iRenderDevice* CGraphicsDevice_D3D8::device() const { return m_renderer ? m_renderer->getDevice() : nullptr; }

// Flushing first draws the renderer's queued quads under the blend state they were queued with.
int CGraphicsDevice_D3D8::SetRenderState(int state, int value) {
  if (state != kRenderStateAlphaBlend || !m_renderer) return Err::Ok;
  m_renderer->flush();
  m_renderer->setAlphaBlend(value != 0);
  return Err::Ok;
}

// If either code has no factor, the blend stays as it is and the answer is still Ok.
int CGraphicsDevice_D3D8::SetBlendMode(int source, int destination) {
  const UInt src = blendFactor(source), dst = blendFactor(destination);
  if (src == 0 || dst == 0 || !m_renderer) return Err::Ok;
  m_renderer->flush();
  m_renderer->setBlend(static_cast<Int>(src), static_cast<Int>(dst));
  return Err::Ok;
}

// The kit's flags are kept beside the device format because RenderQuads2 reads VF_DIFFUSE and
// VF_TRANSFORMED to decide on shading.
int CGraphicsDevice_D3D8::CreateVertexBuffer2(std::unique_ptr<IVertexBuffer2>& out, std::uint32_t vertexCount,
                                              std::uint32_t vertexSize, std::uint32_t format, std::uint32_t) {
  out.reset();
  const UInt fvf = vertexFormat(format);
  // A batch the 16-bit quad indices could not reach is refused too.
  if (fvf == 0 || vertexSize == 0 || vertexCount > 65536) return Err::InvalidCall;
  out = std::make_unique<CVertexBuffer_D3D8>(vertexCount, vertexSize, format, fvf);
  return Err::Ok;
}

// Only the count is checked: at most 6 x 16384 indices, which covers the 16384 quads whose 65536
// vertices 16-bit indices can reach.
int CGraphicsDevice_D3D8::CreateIndexBuffer(std::unique_ptr<IIndexBuffer>& out, std::uint32_t,
                                            std::uint32_t indexCount, std::uint32_t) {
  out.reset();
  if (indexCount == 0 || indexCount > 6 * 16384) return Err::InvalidCall;
  out = std::make_unique<CIndexBuffer_D3D8>(indexCount);
  return Err::Ok;
}

// The bitmap is checked before the device, so a bad bitmap gives InvalidCall even with no device.
// The budget charge is taken before the device texture exists and moves into the CTexture_D3D8
// only on success.
int CGraphicsDevice_D3D8::CreateTexture(std::unique_ptr<ITexture>& out, CBitmap* bitmap, std::uint32_t) {
  iRenderDevice* target = device();
  if (!bitmap || !bitmap->GetPixels() || bitmap->GetWidth() <= 0 || bitmap->GetHeight() <= 0) return Err::InvalidCall;
  if (!target) return Err::NotAvailable;
  const UInt width = static_cast<UInt>(bitmap->GetWidth()), height = static_cast<UInt>(bitmap->GetHeight());
  Engine::cHoldCharge charge;
  const String named = m_frame_source.empty()
                           ? "effect frame " + std::to_string(width) + " x " + std::to_string(height)
                           : m_frame_source;
  if (!charge.take(Engine::textureBytes(width, height), named, Engine::eHeldKind::picture))
    return Err::OutOfMemory;
  cDeviceTexture* texture = nullptr;
  Result result = target->createTexture(width, height, Format::A8R8G8B8, Pool::Managed, &texture);
  if (failed(result) || !texture) return failed(result) ? result : Err::Fail;
  const auto* source = static_cast<const std::uint8_t*>(bitmap->GetPixels());
  // Rows per band are 256 KiB divided by the bytes in one row, and at least 1. A 1024-wide bitmap
  // (4096 bytes a row) goes 64 rows at a time; a 4096-wide one goes 16. The last band takes what
  // is left, so 1000 rows run as 15 bands of 64 and one of 40.
  const UInt band = static_cast<UInt>(std::max<std::size_t>(1, kBandBytes / (std::size_t{width} * 4)));
  for (UInt first = 0; first < height; first += band) {
    const UInt count = std::min(band, height - first);
    const PixelRect rows{0, static_cast<Int>(first), static_cast<Int>(width), static_cast<Int>(first + count)};
    LockedRect locked;
    // Only the band's rows are locked, with Discard, since all of their pixels are rewritten. Each
    // row is written at locked.pitch, which may be wider than width x 4.
    result = texture->lockRect(0, &locked, &rows, Lock::Discard);
    if (failed(result)) {
      // A failed lock gives back the device texture's reference before the error is returned.
      texture->release();
      return result;
    }
    for (UInt y = 0; y < count; ++y) {
      const std::uint8_t* from = source + static_cast<std::size_t>(first + y) * width * 4;
      std::uint8_t* to = static_cast<std::uint8_t*>(locked.bits) + static_cast<std::ptrdiff_t>(y) * locked.pitch;
      for (UInt x = 0; x < width; ++x) {
        to[4 * x + 0] = from[4 * x + 2];
        to[4 * x + 1] = from[4 * x + 1];
        to[4 * x + 2] = from[4 * x + 0];
        to[4 * x + 3] = from[4 * x + 3];
      }
    }
    texture->unlockRect(0);
  }
  out = std::make_unique<CTexture_D3D8>(texture, std::move(charge));
  return Err::Ok;
}

int CGraphicsDevice_D3D8::CreateBitmap(std::unique_ptr<CBitmap>& out, void* pixels, int width, int height,
                                       int format) {
  out = std::make_unique<CBitmap>(pixels, width, height, format);
  return Err::Ok;
}

int CGraphicsDevice_D3D8::SetTransform(const float[3][4]) { return Err::Ok; }

// The renderer's queue is flushed before the switch. A texture the adapter did not make, or null,
// unbinds the stage.
int CGraphicsDevice_D3D8::SetTexture(int stage, ITexture* texture) {
  if (!m_renderer) return Err::Ok;
  m_renderer->flush();
  auto* ours = dynamic_cast<CTexture_D3D8*>(texture);
  m_renderer->setTexture(ours ? ours->getTexture() : nullptr, stage);
  return Err::Ok;
}

// m_shaded is reused for every run, so the returned pointer holds only until the next call. The x
// and y values are the first two floats, and the colour follows the three position floats at byte
// 12.
const std::uint8_t* CGraphicsDevice_D3D8::shaded(const std::uint8_t* vertices, UInt count, UInt stride) {
  // Position x, y, z, then the colour.
  constexpr std::size_t kColour = 3 * sizeof(float);
  m_shaded.assign(vertices, vertices + static_cast<std::size_t>(count) * stride);
  for (UInt i = 0; i < count; ++i) {
    std::uint8_t* vertex = m_shaded.data() + static_cast<std::size_t>(i) * stride;
    float x = 0.0f, y = 0.0f;
    UInt colour = 0;
    std::memcpy(&x, vertex, sizeof x);
    std::memcpy(&y, vertex + sizeof x, sizeof y);
    std::memcpy(&colour, vertex + kColour, sizeof colour);
    colour = m_renderer->shadeColour(colour, x, y);
    std::memcpy(vertex + kColour, &colour, sizeof colour);
  }
  return m_shaded.data();
}

// The run starts at vertex 4 x firstQuad. Its end is computed in 64 bits so a large firstQuad
// cannot wrap; for example, firstQuad 10 with quadCount 5 needs at least 60 vertices. quadCount
// must also fit within the shared index list.
int CGraphicsDevice_D3D8::RenderQuads2(IVertexBuffer2* buffer, std::uint32_t firstQuad, std::uint32_t quadCount) {
  if (quadCount == 0) return Err::Ok;
  auto* vertices = dynamic_cast<CVertexBuffer_D3D8*>(buffer);
  const std::uint64_t lastVertex = (std::uint64_t{firstQuad} + quadCount) * 4;
  if (!vertices || quadCount > m_quad_count || lastVertex > vertices->getVertexCount()) return Err::InvalidCall;
  iRenderDevice* target = device();
  if (!target) return Err::NotAvailable;
  // Queued sprites are drawn before the device's vertex format changes under them.
  m_renderer->flush();
  // Particles are sampled linearly, as the renderer's own quads are.
  m_renderer->setLinearFilter();
  target->setVertexShader(vertices->getFvf());
  // The renderer records this format, so its next flush sets the sprite format again.
  m_renderer->setVertexFormat(vertices->getFvf());
  // The pointer starts at the run's first vertex, so the shared indices, which count from 0,
  // address it with no base vertex.
  const std::uint8_t* first =
      vertices->getData() + static_cast<std::size_t>(firstQuad) * 4 * vertices->getVertexSize();
  // The frame's bound counts particles as it counts every quad; a vertex
  // leads with its position.
  if (vertices->getVertexSize() < 2 * sizeof(float)) return Err::InvalidCall;
  // Only the admitted prefix is drawn. A run cut to 0 returns Ok with nothing drawn.
  quadCount = m_renderer->admitQuads(first, quadCount, vertices->getVertexSize());
  if (quadCount == 0) return Err::Ok;
  // Shading applies only to untransformed coloured vertices of at least 16 bytes, which is room
  // for x, y, z and the colour that shaded rewrites.
  if (m_renderer->isShading() && (vertices->getFlags() & (VF_DIFFUSE | VF_TRANSFORMED)) == VF_DIFFUSE &&
      vertices->getVertexSize() >= 4 * sizeof(float)) {
    first = shaded(first, quadCount * 4, vertices->getVertexSize());
  }
  // Each quad is two triangles, so 5 quads draw 20 vertices as 10 triangles.
  return target->drawIndexedPrimitiveUP(PrimitiveType::TriangleList, 0, quadCount * 4, quadCount * 2,
                                        m_quad_indices->getIndices(), Format::Index16, first,
                                        vertices->getVertexSize());
}

}  // namespace PyroParticles
