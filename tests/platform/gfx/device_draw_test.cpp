// The device layer drawing on Mesa, read back pixel by pixel.
#include <GL/gl.h>

#include <cstdlib>

#include "gfx_fixture.h"

namespace GfxTest {
namespace {

// Channels within one step of each other.
::testing::AssertionResult near(UInt actual, UInt expected) {
  // Only the low three bytes are compared (shifts 0, 8 and 16); the alpha byte is ignored.
  for (Int shift = 0; shift < 24; shift += 8) {
    const Int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
    // A difference of one per channel passes, so 0x7F against 0x80 is near.
    if (std::abs(a - e) > 1)
      return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
  }
  return ::testing::AssertionSuccess();
}

TEST_F(DeviceTest, ClearFillsTheBackBufferWholeAndInRectangles) {
  // Readback carries no alpha, so the opaque clear reads as 0x102030.
  clear(0xFF102030);
  EXPECT_EQ(pixel(0, 0), 0x102030u);
  // The rect fills columns 2 to 4 and rows 3 to 6: (5, 6) and (4, 7) stay the old colour, so the
  // right and bottom edges are exclusive.
  const PixelRect rect{2, 3, 5, 7};
  m_device->clear(1, &rect, ClearFlag::Target, 0xFFFF0000, 1.0f, 0);
  EXPECT_EQ(pixel(2, 3), 0xFF0000u);
  EXPECT_EQ(pixel(4, 6), 0xFF0000u);
  EXPECT_EQ(pixel(5, 6), 0x102030u);
  EXPECT_EQ(pixel(4, 7), 0x102030u);
  EXPECT_EQ(pixel(1, 3), 0x102030u);
}

TEST_F(DeviceTest, PixelCentresFollowDirect3D) {
  clear(0xFF000000);
  // The quad from (3, 2) to (5, 4) must cover exactly the four pixels of columns 3 to 4 and rows 2
  // to 3, nothing around them.
  draw(quad(3, 2, 5, 4, 0xFFFFFFFF));
  for (UInt y = 0; y < 6; ++y)
    for (UInt x = 0; x < 7; ++x)
      EXPECT_EQ(pixel(x, y), x >= 3 && x < 5 && y >= 2 && y < 4 ? 0xFFFFFFu : 0u) << x << "," << y;
}

TEST_F(DeviceTest, MissingTextureDrawsTheVertexColour) {
  clear(0xFF000000);
  // With no texture bound the quad shows its vertex colour unchanged.
  draw(quad(0, 0, 4, 4, 0xFF336699));
  EXPECT_EQ(pixel(1, 1), 0x336699u);
}

TEST_F(DeviceTest, TexturedQuadSamplesTheTextureTimesTheVertexColour) {
  const UInt texels[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
  // The last argument is the bytes of one texel; each texel of the 2 x 2 texture covers a 2 x 2
  // block of the 4 x 4 quad, so the four corner pixels show the four texels.
  cDeviceTexture* t = makeTexture(2, 2, Format::A8R8G8B8, texels, 4);
  m_device->setTexture(0, t);
  m_device->setTextureStageState(0, TextureStageState::ColorOp, TextureOp::Modulate);
  m_device->setTextureStageState(0, TextureStageState::ColorArg1, TextureArg::Diffuse);
  m_device->setTextureStageState(0, TextureStageState::ColorArg2, TextureArg::Texture);
  clear(0xFF000000);
  draw(quad(0, 0, 4, 4, 0xFFFFFFFF));
  EXPECT_EQ(pixel(0, 0), 0xFF0000u);
  EXPECT_EQ(pixel(3, 0), 0x00FF00u);
  EXPECT_EQ(pixel(0, 3), 0x0000FFu);
  EXPECT_EQ(pixel(3, 3), 0xFFFFFFu);
  // Grey vertex colour times the white texel should be 0x808080; near() allows the rounding of the
  // product.
  draw(quad(4, 0, 8, 4, 0xFF808080));
  EXPECT_TRUE(near(pixel(7, 3), 0x808080));
  m_device->setTexture(0, nullptr);
  t->release();
}

TEST_F(DeviceTest, AlphaBlendingMixesWithTheBackBuffer) {
  clear(0xFF0000FF);
  m_device->setRenderState(RenderState::AlphaBlendEnable, 1);
  m_device->setRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
  m_device->setRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
  // Alpha 0x80 is about 0.502: red 255 x 0.502 gives 0x80 and the blue beneath keeps 255 x 0.498,
  // 0x7F.
  draw(quad(0, 0, 2, 2, 0x80FF0000));
  EXPECT_TRUE(near(pixel(0, 0), 0x80007F));
  // The back buffer has no alpha: destination alpha reads one.
  m_device->setRenderState(RenderState::SrcBlend, Blend::DestAlpha);
  // The white source survives at full strength only if the destination alpha reads as one.
  m_device->setRenderState(RenderState::DestBlend, Blend::Zero);
  draw(quad(2, 0, 4, 2, 0x00FFFFFF));
  EXPECT_EQ(pixel(2, 0), 0xFFFFFFu);
}

TEST_F(DeviceTest, AlphaTestDropsPixelsAtOrBelowTheReference) {
  clear(0xFF000000);
  m_device->setRenderState(RenderState::AlphaTestEnable, 1);
  m_device->setRenderState(RenderState::AlphaFunc, Cmp::Greater);
  // Greater with reference 0x80: alpha 0x80 equals it and is dropped, 0x81 passes.
  m_device->setRenderState(RenderState::AlphaRef, 0x80);
  draw(quad(0, 0, 2, 2, 0x80FFFFFF));
  draw(quad(2, 0, 4, 2, 0x81FFFFFF));
  EXPECT_EQ(pixel(0, 0), 0u);
  EXPECT_EQ(pixel(2, 0), 0xFFFFFFu);
}

TEST_F(DeviceTest, StencilClipsToARectangle) {
  clear(0xFF000000);
  const PixelRect rect{4, 4, 8, 6};
  // Only the rect from (4, 4) to (8, 6) gets stencil 1; the full-screen quad then shows only where
  // the stencil equals 1.
  m_device->clear(1, &rect, ClearFlag::Stencil, 0, 1.0f, 1);
  m_device->setRenderState(RenderState::StencilEnable, 1);
  m_device->setRenderState(RenderState::StencilFunc, Cmp::Equal);
  m_device->setRenderState(RenderState::StencilRef, 1);
  m_device->setRenderState(RenderState::StencilPass, StencilOp::Keep);
  draw(quad(0, 0, kWidth, kHeight, 0xFFFFFFFF));
  EXPECT_EQ(pixel(4, 4), 0xFFFFFFu);
  EXPECT_EQ(pixel(7, 5), 0xFFFFFFu);
  EXPECT_EQ(pixel(8, 5), 0u);
  EXPECT_EQ(pixel(3, 4), 0u);
  EXPECT_EQ(pixel(4, 6), 0u);
}

// The first pass writes stencil 1 only where the alpha test passes, while Zero/One blending leaves
// the colour black; the second pass draws green only where that stencil was written.
TEST_F(DeviceTest, StencilWritePassReplacesWhereTheAlphaTestPasses) {
  clear(0xFF000000);
  m_device->setRenderState(RenderState::StencilEnable, 1);
  m_device->setRenderState(RenderState::StencilFunc, Cmp::Always);
  m_device->setRenderState(RenderState::StencilRef, 1);
  m_device->setRenderState(RenderState::StencilPass, StencilOp::Replace);
  m_device->setRenderState(RenderState::AlphaTestEnable, 1);
  m_device->setRenderState(RenderState::AlphaFunc, Cmp::Greater);
  m_device->setRenderState(RenderState::AlphaRef, 136);
  m_device->setRenderState(RenderState::AlphaBlendEnable, 1);
  m_device->setRenderState(RenderState::SrcBlend, Blend::Zero);
  m_device->setRenderState(RenderState::DestBlend, Blend::One);
  draw(quad(0, 0, 2, 2, 0xFFFFFFFF));
  // Alpha 0x10 fails the test against 136, so this quad writes no stencil.
  draw(quad(2, 0, 4, 2, 0x10FFFFFF));
  EXPECT_EQ(pixel(0, 0), 0u);
  m_device->setRenderState(RenderState::AlphaTestEnable, 0);
  m_device->setRenderState(RenderState::SrcBlend, Blend::One);
  m_device->setRenderState(RenderState::DestBlend, Blend::Zero);
  m_device->setRenderState(RenderState::StencilFunc, Cmp::Equal);
  m_device->setRenderState(RenderState::StencilPass, StencilOp::Keep);
  draw(quad(0, 0, 4, 2, 0xFF00FF00));
  EXPECT_EQ(pixel(1, 1), 0x00FF00u);
  EXPECT_EQ(pixel(3, 1), 0u);
}

TEST_F(DeviceTest, StageOneAddsTheTextureFactor) {
  clear(0xFF000000);
  // Stage 1 adds the factor to stage 0's result: texel 0x102030 times white plus 0x400020 gives
  // 0x502050; with no texture the black vertex plus the factor gives 0x400020.
  m_device->setRenderState(RenderState::TextureFactor, 0x00400020);
  m_device->setTextureStageState(1, TextureStageState::ColorOp, TextureOp::Add);
  m_device->setTextureStageState(1, TextureStageState::ColorArg1, TextureArg::Current);
  m_device->setTextureStageState(1, TextureStageState::ColorArg2, TextureArg::TFactor);
  m_device->setTextureStageState(1, TextureStageState::AlphaOp, TextureOp::SelectArg1);
  m_device->setTextureStageState(1, TextureStageState::AlphaArg1, TextureArg::Current);
  const UInt texel = 0xFF102030;
  cDeviceTexture* t = makeTexture(1, 1, Format::A8R8G8B8, &texel, 4);
  m_device->setTexture(0, t);
  draw(quad(0, 0, 2, 2, 0xFFFFFFFF));
  EXPECT_TRUE(near(pixel(0, 0), 0x502050));
  m_device->setTexture(0, nullptr);
  draw(quad(2, 0, 4, 2, 0xFF000000));
  EXPECT_TRUE(near(pixel(2, 0), 0x400020));
  t->release();
}

TEST_F(DeviceTest, EveryTextureFormatUploadsItsOwnBitLayout) {
  struct Case {
    UInt format;
    UInt bytes;
    UInt texel;
    UInt expected;
  };
  // R5G6B5 0xF800 is all red bits and 0x07E0 all green; A4R4G4B4 0xFF0F has red and blue full and
  // green empty; A1R5G5B5 0x801F is the alpha bit with full blue.
  const Case cases[] = {
      {Format::A8R8G8B8, 4, 0xFF336699u, 0x336699u},
      {Format::R5G6B5, 2, 0xF800u, 0xFF0000u},
      {Format::R5G6B5, 2, 0x07E0u, 0x00FF00u},
      {Format::A4R4G4B4, 2, 0xFF0Fu, 0xFF00FFu},
      {Format::A1R5G5B5, 2, 0x801Fu, 0x0000FFu},
  };
  for (const Case& c : cases) {
    clear(0xFF000000);
    cDeviceTexture* t = makeTexture(1, 1, c.format, &c.texel, c.bytes);
    m_device->setTexture(0, t);
    draw(quad(0, 0, 2, 2, 0xFFFFFFFF));
    EXPECT_TRUE(near(pixel(0, 0), c.expected)) << "format " << c.format;
    m_device->setTexture(0, nullptr);
    t->release();
  }
}

// Every level of every channel, and the alpha, come through the 32-bit
// format's upload and storage.
TEST_F(DeviceTest, A8R8G8B8KeepsEveryLevelOfItsChannels) {
  // The first texel is opaque with channels at 0x01, 0xFE and 0x7F; the second is white at alpha
  // 0x7F, which over black blends to exactly 0x7F7F7F.
  const UInt texels[2] = {0xFF01FE7Fu, 0x7FFFFFFFu};
  cDeviceTexture* t = makeTexture(2, 1, Format::A8R8G8B8, texels, 4);
  m_device->setTexture(0, t);
  m_device->setTextureStageState(0, TextureStageState::AlphaOp, TextureOp::SelectArg1);
  m_device->setTextureStageState(0, TextureStageState::AlphaArg1, TextureArg::Texture);
  m_device->setRenderState(RenderState::AlphaBlendEnable, 1);
  m_device->setRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
  m_device->setRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
  clear(0xFF000000);
  draw(quad(0, 0, 2, 1, 0xFFFFFFFF));
  EXPECT_EQ(pixel(0, 0), 0x01FE7Fu);
  EXPECT_EQ(pixel(1, 0), 0x7F7F7Fu);
  m_device->setRenderState(RenderState::AlphaBlendEnable, 0);
  m_device->setTexture(0, nullptr);
  t->release();
}

// GL may store an unsized format at fewer bits; each 32-bit format asks for
// its sized 8-bit storage, on a context that swizzles textures and on one
// that cannot, and draws its texels exactly either way (X8R8G8B8 opaque
// whatever its fourth byte holds).
TEST_F(DeviceTest, ThirtyTwoBitTexturesAreStoredAtEightBitsAChannelOnAnyContext) {
  struct Case {
    UInt format;
    GLint stored;
    Bool alpha;
    UInt expected[2];
  };
  // X8R8G8B8 reads the same second texel as opaque white, because its fourth byte is not alpha.
  const Case cases[] = {
      {Format::A8R8G8B8, GL_RGBA8, true, {0x01FE7Fu, 0x7F7F7Fu}},
      {Format::X8R8G8B8, GL_RGB8, false, {0x01FE7Fu, 0xFFFFFFu}},
  };
  const UInt texels[2] = {0xFF01FE7Fu, 0x7FFFFFFFu};
  m_device->setTextureStageState(0, TextureStageState::AlphaOp, TextureOp::SelectArg1);
  m_device->setTextureStageState(0, TextureStageState::AlphaArg1, TextureArg::Texture);
  m_device->setRenderState(RenderState::AlphaBlendEnable, 1);
  m_device->setRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
  m_device->setRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
  // Once turned off, swizzling stays off for the rest of this test.
  for (const Bool swizzle : {true, false}) {
    if (!swizzle) m_device->disableTextureSwizzle();
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << "format " << c.format << (swizzle ? "" : ", no swizzle"));
      cDeviceTexture* t = makeTexture(2, 1, c.format, texels, 4);
      GLint bound = 0, stored = 0;
      // The binding is saved and put back around the queries, so the device draws with the binding
      // it left.
      glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
      glBindTexture(GL_TEXTURE_2D, t->glName());
      glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &stored);
      EXPECT_EQ(stored, c.stored);
      std::vector<GLenum> channels = {GL_TEXTURE_RED_SIZE, GL_TEXTURE_GREEN_SIZE, GL_TEXTURE_BLUE_SIZE};
      if (c.alpha) channels.push_back(GL_TEXTURE_ALPHA_SIZE);
      for (const GLenum channel : channels) {
        GLint bits = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, channel, &bits);
        // Every colour channel must hold at least 8 bits; alpha is checked only for the format
        // that has it.
        EXPECT_GE(bits, 8) << "channel 0x" << std::hex << channel;
      }
      glBindTexture(GL_TEXTURE_2D, bound);
      m_device->setTexture(0, t);
      clear(0xFF000000);
      draw(quad(0, 0, 2, 1, 0xFFFFFFFF));
      EXPECT_EQ(pixel(0, 0), c.expected[0]);
      EXPECT_EQ(pixel(1, 0), c.expected[1]);
      m_device->setTexture(0, nullptr);
      t->release();
    }
  }
  m_device->setRenderState(RenderState::AlphaBlendEnable, 0);
}

TEST_F(DeviceTest, OneBitAlphaOfA1R5G5B5IsHonouredByTheAlphaTest) {
  clear(0xFF000000);
  // Both texels are full red; the first has its alpha bit clear, the second set.
  const UInt16 texels[2] = {0x7C00u, 0xFC00u};
  cDeviceTexture* t = makeTexture(2, 1, Format::A1R5G5B5, texels, 2);
  m_device->setTexture(0, t);
  m_device->setTextureStageState(0, TextureStageState::AlphaOp, TextureOp::SelectArg1);
  m_device->setTextureStageState(0, TextureStageState::AlphaArg1, TextureArg::Texture);
  m_device->setRenderState(RenderState::AlphaTestEnable, 1);
  // No reference is set here: with the one the device holds, the clear alpha bit fails and the set
  // one passes.
  m_device->setRenderState(RenderState::AlphaFunc, Cmp::Greater);
  draw(quad(0, 0, 2, 1, 0xFFFFFFFF));
  EXPECT_EQ(pixel(0, 0), 0u);
  EXPECT_EQ(pixel(1, 0), 0xFF0000u);
  m_device->setTexture(0, nullptr);
  t->release();
}

TEST_F(DeviceTest, CullModeCcwDropsTrianglesCounterClockwiseOnScreen) {
  clear(0xFF000000);
  m_device->setRenderState(RenderState::CullMode, Cull::Ccw);
  // Clockwise on a y-down screen: kept.
  const std::vector<Vertex> cw = {{0, 0, 0, 0xFFFFFFFF, 0, 0}, {8, 0, 0, 0xFFFFFFFF, 0, 0}, {0, 8, 0, 0xFFFFFFFF, 0, 0}};
  const std::vector<Vertex> ccw = {{10, 0, 0, 0xFFFFFFFF, 0, 0}, {10, 8, 0, 0xFFFFFFFF, 0, 0}, {18, 0, 0, 0xFFFFFFFF, 0, 0}};
  draw(cw);
  draw(ccw);
  EXPECT_EQ(pixel(1, 1), 0xFFFFFFu);
  EXPECT_EQ(pixel(11, 1), 0u);
}

TEST_F(DeviceTest, DepthRunsFromZeroToOne) {
  // Depth is cleared to 0 with test Greater: 0.5 passes, 0.25 then fails against 0.5, and 0.75
  // passes again.
  m_device->clear(0, nullptr, ClearFlag::Target | ClearFlag::ZBuffer, 0xFF000000, 0.0f, 0);
  m_device->setRenderState(RenderState::ZEnable, 1);
  m_device->setRenderState(RenderState::ZFunc, Cmp::Greater);
  draw(quad(0, 0, 2, 2, 0xFFFF0000, 0.5f));
  draw(quad(0, 0, 2, 2, 0xFF00FF00, 0.25f));
  EXPECT_EQ(pixel(0, 0), 0xFF0000u);
  draw(quad(0, 0, 2, 2, 0xFF0000FF, 0.75f));
  EXPECT_EQ(pixel(0, 0), 0x0000FFu);
}

TEST_F(DeviceTest, IndexedDrawsFromBuffersUseTheBaseVertex) {
  cVertexBuffer* vb = nullptr;
  cIndexBuffer* ib = nullptr;
  ASSERT_EQ(m_device->createVertexBuffer(8 * sizeof(Vertex), Usage::WriteOnly, Fvf::Sprite, Pool::Managed, &vb), Err::Ok);
  ASSERT_EQ(m_device->createIndexBuffer(6 * 2, Usage::WriteOnly, Format::Index16, Pool::Managed, &ib), Err::Ok);
  Vertex* v = nullptr;
  ASSERT_EQ(vb->lock(0, 0, reinterpret_cast<void**>(&v), Lock::Discard), Err::Ok);
  const auto first = quad(0, 0, 2, 2, 0xFFFF0000), second = quad(4, 0, 6, 2, 0xFF00FF00);
  // Elements 0, 1, 2 and 4 of each quad's list are taken as its four corners, for the indices 0,
  // 1, 2 and 1, 3, 2.
  const Vertex corners[8] = {first[0], first[1], first[2], first[4], second[0], second[1], second[2], second[4]};
  std::memcpy(v, corners, sizeof(corners));
  vb->unlock();
  UInt16* i = nullptr;
  ASSERT_EQ(ib->lock(0, 0, reinterpret_cast<void**>(&i), 0), Err::Ok);
  const UInt16 indices[6] = {0, 1, 2, 1, 3, 2};
  std::memcpy(i, indices, sizeof(indices));
  ib->unlock();
  clear(0xFF000000);
  m_device->setStreamSource(0, vb, sizeof(Vertex));
  // Base vertex 4 makes indices 0 to 3 address the green quad's corners 4 to 7, so the red quad at
  // the origin is never drawn.
  m_device->setIndices(ib, 4);
  EXPECT_EQ(m_device->drawIndexedPrimitive(PrimitiveType::TriangleList, 0, 4, 0, 2), Err::Ok);
  EXPECT_EQ(pixel(0, 0), 0u);
  EXPECT_EQ(pixel(5, 1), 0x00FF00u);
  // Indices that reach beyond the vertex buffer are refused.
  m_device->setIndices(ib, 5);
  EXPECT_EQ(m_device->drawIndexedPrimitive(PrimitiveType::TriangleList, 0, 4, 0, 2), Err::InvalidCall);
  // The buffers are unbound before they are released.
  m_device->setStreamSource(0, nullptr, 0);
  m_device->setIndices(nullptr, 0);
  vb->release();
  ib->release();
}

TEST_F(DeviceTest, WireframeDrawsOnlyEdges) {
  clear(0xFF000000);
  m_device->setRenderState(RenderState::FillMode, Fill::Wireframe);
  draw(quad(2, 2, 12, 12, 0xFFFFFFFF));
  // The quad's interior at (7, 4) stays black.
  EXPECT_EQ(pixel(7, 4), 0u);
}

}  // namespace
}  // namespace GfxTest
