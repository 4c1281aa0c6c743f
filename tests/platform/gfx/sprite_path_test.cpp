// What the game's sprite batcher, glow and developer text ask of the device,
// drawn on Mesa and read back pixel by pixel.
#include <cstdlib>

#include "gfx_fixture.h"

namespace GfxTest {
namespace {

::testing::AssertionResult near(UInt actual, UInt expected) {
  // Checks the blue, green and red bytes (shifts 0, 8 and 16) and ignores alpha, allowing a
  // difference of 1 in each for rounding in blending, so 0x801F01 passes as near 0x802000.
  for (Int shift = 0; shift < 24; shift += 8) {
    const Int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
    if (std::abs(a - e) > 1)
      return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
  }
  return ::testing::AssertionSuccess();
}

// Corners in the batcher's order: top-left, top-right, bottom-left,
// bottom-right; drawn as the triangles (0, 1, 2) and (1, 2, 3).
struct SpriteQuad {
  Vertex v[4];
};

// Unlike the fixture's quad, no half-pixel shift is applied here; callers pass corners that are
// already shifted.
SpriteQuad spriteQuad(Float l, Float t, Float r, Float b, UInt color) {
  return {{{l, t, 0, color, 0, 0}, {r, t, 0, color, 1, 0}, {l, b, 0, color, 0, 1}, {r, b, 0, color, 1, 1}}};
}

class SpritePathTest : public DeviceTest {
 protected:
  // The state the graphics service leaves and the batcher adds.
  void spriteState() {
    m_device->setRenderState(RenderState::AlphaBlendEnable, 1);
    m_device->setRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
    m_device->setRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
    // Stage 0 multiplies the vertex colour by the texel, for both colour and alpha.
    for (UInt type : {TextureStageState::ColorOp, TextureStageState::AlphaOp})
      m_device->setTextureStageState(0, type, TextureOp::Modulate);
    for (UInt type : {TextureStageState::ColorArg1, TextureStageState::AlphaArg1})
      m_device->setTextureStageState(0, type, TextureArg::Diffuse);
    for (UInt type : {TextureStageState::ColorArg2, TextureStageState::AlphaArg2})
      m_device->setTextureStageState(0, type, TextureArg::Texture);
    // Clamping keeps linear filtering at a sprite's edge from sampling texels from the opposite
    // side.
    m_device->setTextureStageState(0, TextureStageState::AddressU, TexAddress::Clamp);
    m_device->setTextureStageState(0, TextureStageState::AddressV, TexAddress::Clamp);
    m_device->setTextureStageState(0, TextureStageState::MagFilter, TexFilter::Linear);
    m_device->setTextureStageState(0, TextureStageState::MinFilter, TexFilter::Linear);
  }

  void drawQuads(const std::vector<SpriteQuad>& quads) {
    std::vector<UInt16> indices;
    // Quad k uses vertices 4k to 4k+3, so k = 1 gives 4, 5, 6, 5, 6, 7; the indices are 16-bit, as
    // Format::Index16 tells the device.
    for (UInt16 k = 0; k < quads.size(); ++k)
      for (UInt16 i : {0, 1, 2, 1, 2, 3}) indices.push_back(static_cast<UInt16>(4 * k + i));
    const UInt vertices = static_cast<UInt>(quads.size() * 4);
    ASSERT_EQ(m_device->drawIndexedPrimitiveUP(PrimitiveType::TriangleList, 0, vertices,
                                               static_cast<UInt>(indices.size() / 3), indices.data(), Format::Index16,
                                               quads.data(), sizeof(Vertex)),
              Err::Ok);
  }

  // Stage 1 as the glow sets it: the texture factor added to the colour.
  void glowStage(Bool on) {
    // Stage 1 takes stage 0's result plus the texture factor; its alpha ops are not set here, and
    // the tests expect stage 0's alpha to come through. Disable ends the cascade at stage 0.
    m_device->setTextureStageState(1, TextureStageState::ColorArg1, TextureArg::Current);
    m_device->setTextureStageState(1, TextureStageState::ColorArg2, TextureArg::TFactor);
    m_device->setTextureStageState(1, TextureStageState::ColorOp, on ? TextureOp::Add : TextureOp::Disable);
  }
};

TEST_F(SpritePathTest, IndexedQuadsFromMemoryLandOnTheirPixels) {
  clear(0xFF000000);
  spriteState();
  // With no texture bound, the vertex colours show unchanged. Corners 1.5..4.5 by 0.5..2.5 fill
  // columns 2 to 4 of rows 1 and 2, and 9.5..11.5 by 3.5..7.5 fill columns 10 and 11 of rows 4 to
  // 7; the rest of the 13 by 9 area stays black.
  drawQuads({spriteQuad(1.5f, 0.5f, 4.5f, 2.5f, 0xFFFF0000), spriteQuad(9.5f, 3.5f, 11.5f, 7.5f, 0xFF00FF00)});
  for (UInt y = 0; y < 9; ++y)
    for (UInt x = 0; x < 13; ++x) {
      UInt expected = 0;
      if (x >= 2 && x < 5 && y >= 1 && y < 3) expected = 0xFF0000;
      if (x >= 10 && x < 12 && y >= 4 && y < 8) expected = 0x00FF00;
      EXPECT_EQ(pixel(x, y), expected) << x << "," << y;
    }
}

TEST_F(SpritePathTest, LinearlyFilteredTexelsMapOneToOneOntoPixels) {
  const UInt texels[16] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF,  //
                           0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFFFF0000,  //
                           0xFF0000FF, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00,  //
                           0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
  cDeviceTexture* t = makeTexture(4, 4, Format::A8R8G8B8, texels, 4);
  clear(0xFF000000);
  spriteState();
  m_device->setTexture(0, t);
  // Corners shifted by half a pixel, as the game's sprites are.
  drawQuads({spriteQuad(5.5f, 2.5f, 9.5f, 6.5f, 0xFFFFFFFF)});
  // Pixel 6's centre lies 0.5 past the left edge at 5.5, so u = 0.5 / 4 = 0.125, the centre of
  // texel 0. At texel centres linear filtering returns one texel exactly, and the white vertex
  // leaves it unscaled.
  for (UInt y = 0; y < 4; ++y)
    for (UInt x = 0; x < 4; ++x) EXPECT_EQ(pixel(6 + x, 3 + y), texels[y * 4 + x] & 0xFFFFFFu) << x << "," << y;
  m_device->setTexture(0, nullptr);
  t->release();
}

TEST_F(SpritePathTest, OffCentreProjectionShowsTheViewFromItsTopLeftCorner) {
  // View offset (10, 5), zoom 2: the screen shows half its size of world.
  Matrix view;
  // Left 10 to right 26 and top 5 to bottom 17 stretch 16 by 12 world units over 32 by 24 pixels,
  // a scale of 2.
  matrixOrthoOffCenterLH(&view, 10.0f, 10.0f + kWidth / 2.0f, 5.0f + kHeight / 2.0f, 5.0f, -8000.0f, 8000.0f);
  m_device->setTransform(TransformState::Projection, &view);
  clear(0xFF000000);
  spriteState();
  // World (12, 6) .. (14, 8) is screen (4, 2) .. (8, 6).
  drawQuads({spriteQuad(11.75f, 5.75f, 13.75f, 7.75f, 0xFFFFFFFF)});
  // World 11.75 maps to (11.75 - 10) * 2 = 3.5 and 13.75 maps to 7.5, so columns 4 to 7 fill; the
  // rows follow the same way from 5.75 and 7.75.
  for (UInt y = 0; y < 8; ++y)
    for (UInt x = 0; x < 10; ++x)
      EXPECT_EQ(pixel(x, y), x >= 4 && x < 8 && y >= 2 && y < 6 ? 0xFFFFFFu : 0u) << x << "," << y;
}

TEST_F(SpritePathTest, GlowStageAddsTheFactorAndKeepsTheSpriteAlpha) {
  const UInt texel = 0x80FF0000;
  cDeviceTexture* t = makeTexture(1, 1, Format::A8R8G8B8, &texel, 4);
  clear(0xFF000000);
  spriteState();
  m_device->setRenderState(RenderState::TextureFactor, 0xFF004000);
  m_device->setTexture(0, t);
  glowStage(true);
  drawQuads({spriteQuad(-0.5f, -0.5f, 1.5f, 1.5f, 0xFFFFFFFF)});
  // Stage 1 without a texture still adds; a null stage 0 passes the vertex colour.
  m_device->setTexture(0, nullptr);
  drawQuads({spriteQuad(3.5f, -0.5f, 5.5f, 1.5f, 0x80000080)});
  glowStage(false);
  m_device->setTexture(0, t);
  drawQuads({spriteQuad(7.5f, -0.5f, 9.5f, 1.5f, 0xFFFFFFFF)});
  // Red FF at texel alpha 0x80, times white, plus the factor's 0x004000 gives FF4000, blended at
  // about half over black to 0x802000. The untextured quad gives 000080 + 004000, halved to
  // 002040; with the glow off, only FF0000 halved is left.
  EXPECT_TRUE(near(pixel(0, 0), 0x802000));
  EXPECT_TRUE(near(pixel(4, 0), 0x002040));
  EXPECT_TRUE(near(pixel(8, 0), 0x800000));
  m_device->setTexture(0, nullptr);
  t->release();
}

TEST_F(SpritePathTest, EachStencilRectangleKeepsItsOwnReference) {
  clear(0xFF000000);
  spriteState();
  m_device->setRenderState(RenderState::StencilEnable, 1);
  m_device->setRenderState(RenderState::StencilFunc, Cmp::Equal);
  m_device->setRenderState(RenderState::StencilPass, StencilOp::Keep);
  const PixelRect first{2, 2, 8, 6}, second{6, 4, 12, 10};
  // As the checks below show, a rectangle includes its left and top edges but not its right and
  // bottom: (2, 2) and (11, 9) pass, while (1, 2), (12, 9) and (11, 10) do not.
  m_device->clear(1, &first, ClearFlag::Stencil, 0, 1.0f, 1);
  m_device->setRenderState(RenderState::StencilRef, 1);
  // A full-screen quad passes only where the stencil equals the reference; Keep stops drawing from
  // changing the stencil.
  drawQuads({spriteQuad(-0.5f, -0.5f, kWidth - 0.5f, kHeight - 0.5f, 0xFFFF0000)});
  // The overlap becomes 2, so (7, 5) turns green while (7, 3), which lies only in the first
  // rectangle, stays red.
  m_device->clear(1, &second, ClearFlag::Stencil, 0, 1.0f, 2);
  m_device->setRenderState(RenderState::StencilRef, 2);
  drawQuads({spriteQuad(-0.5f, -0.5f, kWidth - 0.5f, kHeight - 0.5f, 0xFF00FF00)});
  EXPECT_EQ(pixel(2, 2), 0xFF0000u);
  EXPECT_EQ(pixel(7, 3), 0xFF0000u);
  EXPECT_EQ(pixel(7, 5), 0x00FF00u);
  EXPECT_EQ(pixel(11, 9), 0x00FF00u);
  EXPECT_EQ(pixel(1, 2), 0u);
  EXPECT_EQ(pixel(12, 9), 0u);
  EXPECT_EQ(pixel(11, 10), 0u);
  // A whole-stencil clear to 0 lets no earlier mark pass again.
  m_device->clear(0, nullptr, ClearFlag::Stencil, 0, 1.0f, 0);
  m_device->setRenderState(RenderState::StencilRef, 1);
  // Every stencil value is now 0, so reference 1 fails everywhere and no pixel turns blue.
  drawQuads({spriteQuad(-0.5f, -0.5f, kWidth - 0.5f, kHeight - 0.5f, 0xFF0000FF)});
  EXPECT_EQ(pixel(2, 2), 0xFF0000u);
  m_device->setRenderState(RenderState::StencilEnable, 0);
}

}  // namespace
}  // namespace GfxTest
