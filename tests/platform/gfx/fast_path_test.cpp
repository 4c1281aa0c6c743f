// The device's faster paths (drawing straight into the window's framebuffer,
// rectangles as GL_QUADS, state handed to GL only when it changed) against
// the reference path (always off-screen with depth and stencil, triangles as
// given, every state on every draw): the same scenes, read back pixel for
// pixel.
#include "gfx_fixture.h"

namespace GfxTest {
namespace {

constexpr UInt kSceneWidth = 160;
constexpr UInt kSceneHeight = 120;

class cNumbers {
 public:
  UInt next(UInt below) {
    m_state = m_state * 1664525u + 1013904223u;
    return (m_state >> 8) % below;
  }
  Float fraction() { return static_cast<Float>(next(1000)) / 1000.0f; }

 private:
  UInt m_state = 99;
};

// Corners top-left, top-right, bottom-left, bottom-right.
struct Sprite {
  Vertex v[4];
};

Sprite sprite(Float l, Float t, Float r, Float b, UInt color, Float u0 = 0, Float v0 = 0, Float u1 = 1, Float v1 = 1) {
  return {{{l, t, 0, color, u0, v0}, {r, t, 0, color, u1, v0}, {l, b, 0, color, u0, v1}, {r, b, 0, color, u1, v1}}};
}

class FastPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_window = std::make_unique<Platform::cWindow>("fast path test", kSceneWidth, kSceneHeight);
    m_system = createSystem();
    ASSERT_NE(m_system, nullptr);
    PresentParameters pp;
    pp.backBufferWidth = kSceneWidth;
    pp.backBufferHeight = kSceneHeight;
    pp.backBufferFormat = Format::X8R8G8B8;
    pp.windowed = true;
    pp.enableAutoDepthStencil = true;
    pp.autoDepthStencilFormat = Format::D24S8;
    ASSERT_EQ(m_system->createDevice(m_window->getSdlWindow(), pp, &m_device), Err::Ok);
    cNumbers numbers;
    std::vector<UInt> a(16 * 16), b(8 * 8);
    for (UInt& t : a) t = (numbers.next(256) << 24) | numbers.next(0x1000000);
    for (UInt& t : b) t = 0xFF000000u | numbers.next(0x1000000);
    m_big = makeTexture(16, 16, a.data());
    m_small = makeTexture(8, 8, b.data());
  }

  void TearDown() override {
    for (UInt stage = 0; stage < 2; ++stage) m_device->setTexture(stage, nullptr);
    m_big->release();
    m_small->release();
    m_device->release();
    m_system->release();
    m_window.reset();
  }

  cDeviceTexture* makeTexture(UInt w, UInt h, const UInt* pixels) {
    cDeviceTexture* t = nullptr;
    EXPECT_EQ(m_device->createTexture(w, h, 1, 0, Format::A8R8G8B8, Pool::Managed, &t), Err::Ok);
    LockedRect locked;
    t->lockRect(0, &locked, nullptr, 0);
    for (UInt y = 0; y < h; ++y) std::memcpy(static_cast<std::uint8_t*>(locked.bits) + y * locked.pitch, pixels + y * w, w * 4);
    t->unlockRect(0);
    return t;
  }

  void spriteState() {
    m_device->setRenderState(RenderState::Lighting, 0);
    m_device->setRenderState(RenderState::CullMode, Cull::None);
    m_device->setRenderState(RenderState::ZEnable, 0);
    m_device->setRenderState(RenderState::AlphaBlendEnable, 1);
    m_device->setRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
    m_device->setRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
    m_device->setRenderState(RenderState::AlphaTestEnable, 1);
    m_device->setRenderState(RenderState::AlphaFunc, Cmp::Greater);
    m_device->setVertexShader(Fvf::Sprite);
    for (UInt type : {TextureStageState::ColorOp, TextureStageState::AlphaOp})
      m_device->setTextureStageState(0, type, TextureOp::Modulate);
    for (UInt type : {TextureStageState::ColorArg1, TextureStageState::AlphaArg1})
      m_device->setTextureStageState(0, type, TextureArg::Diffuse);
    for (UInt type : {TextureStageState::ColorArg2, TextureStageState::AlphaArg2})
      m_device->setTextureStageState(0, type, TextureArg::Texture);
    filter(TexFilter::Linear);
    m_device->setTextureStageState(0, TextureStageState::AddressU, TexAddress::Clamp);
    m_device->setTextureStageState(0, TextureStageState::AddressV, TexAddress::Clamp);
    Matrix ortho;
    matrixOrthoOffCenterLH(&ortho, 0.0f, kSceneWidth, kSceneHeight, 0.0f, -8000.0f, 8000.0f);
    m_device->setTransform(TransformState::Projection, &ortho);
  }

  void filter(UInt f) {
    m_device->setTextureStageState(0, TextureStageState::MagFilter, f);
    m_device->setTextureStageState(0, TextureStageState::MinFilter, f);
  }

  // As the game's batcher draws: indices 0, 1, 2, 1, 2, 3 per sprite.
  void drawSprites(const std::vector<Sprite>& sprites) {
    std::vector<UInt16> indices;
    for (UInt16 k = 0; k < sprites.size(); ++k)
      for (UInt16 i : {0, 1, 2, 1, 2, 3}) indices.push_back(static_cast<UInt16>(4 * k + i));
    ASSERT_EQ(m_device->drawIndexedPrimitiveUP(PrimitiveType::TriangleList, 0, static_cast<UInt>(sprites.size() * 4),
                                               static_cast<UInt>(sprites.size() * 2), indices.data(), Format::Index16,
                                               sprites.data(), sizeof(Vertex)),
              Err::Ok);
  }

  // As the engine's batcher draws: from buffers, indices 0, 2, 1, 1, 2, 3.
  void drawFromBuffers(const std::vector<Sprite>& sprites) {
    const UInt count = static_cast<UInt>(sprites.size());
    cVertexBuffer* vb = nullptr;
    cIndexBuffer* ib = nullptr;
    ASSERT_EQ(m_device->createVertexBuffer(count * 4 * sizeof(Vertex), 0, Fvf::Sprite, Pool::Managed, &vb), Err::Ok);
    ASSERT_EQ(m_device->createIndexBuffer(count * 12, 0, Format::Index16, Pool::Managed, &ib), Err::Ok);
    void* data = nullptr;
    vb->lock(0, 0, &data, 0);
    std::memcpy(data, sprites.data(), count * 4 * sizeof(Vertex));
    vb->unlock();
    ib->lock(0, 0, &data, 0);
    UInt16* index = static_cast<UInt16*>(data);
    for (UInt16 k = 0; k < count; ++k)
      for (UInt16 i : {0, 2, 1, 1, 2, 3}) *index++ = static_cast<UInt16>(4 * k + i);
    ib->unlock();
    m_device->setStreamSource(0, vb, sizeof(Vertex));
    m_device->setIndices(ib, 0);
    EXPECT_EQ(m_device->drawIndexedPrimitive(PrimitiveType::TriangleList, 0, count * 4, 0, count * 2), Err::Ok);
    m_device->setStreamSource(0, nullptr, 0);
    m_device->setIndices(nullptr, 0);
    vb->release();
    ib->release();
  }

  // Sprites of every kind the game draws, and some the quad path must leave
  // to the triangles: one texel to a pixel at whole, half and odd positions;
  // untextured; scaled; rotated; shaded corners; out-of-order indices.
  void drawScene() {
    cNumbers n;
    m_device->clear(0, nullptr, ClearFlag::Target, 0xFF203040, 1.0f, 0);
    spriteState();
    std::vector<Sprite> sprites;
    for (UInt i = 0; i < 60; ++i) {
      const Float x = static_cast<Float>(n.next(150)) - 5.0f, y = static_cast<Float>(n.next(110)) - 5.0f;
      const Float shift = i % 3 == 0 ? -0.5f : i % 3 == 1 ? 0.0f : n.fraction();
      const UInt color = i % 4 == 0 ? 0xFFFFFFFF : 0x80000000u | n.next(0x1000000);
      if (i % 5 == 0) {
        // An atlas cell of the big texture, one texel to a pixel.
        const Float u = n.next(8) / 16.0f, v = n.next(8) / 16.0f;
        sprites.push_back(sprite(x + shift, y + shift, x + shift + 8, y + shift + 8, color, u, v, u + 0.5f, v + 0.5f));
      } else {
        sprites.push_back(sprite(x + shift, y + shift, x + shift + 16, y + shift + 16, color));
      }
    }
    m_device->setTexture(0, m_big);
    drawSprites(sprites);
    // Scaled, then point-sampled and scaled, then mirrored beyond the edges.
    sprites = {sprite(10.5f, 20.25f, 50.5f, 44.75f, 0xFFFFFFFF), sprite(60.3f, 5.7f, 83.1f, 40.2f, 0xC0FFFFFF)};
    drawSprites(sprites);
    // (Point sampling exactly on a texel edge is a tie that llvmpipe breaks
    // one way in the window's framebuffer and the other off-screen: the
    // coordinates here keep clear of such ties.)
    filter(TexFilter::Point);
    sprites = {sprite(90.5f, 60.5f, 130.5f, 100.5f, 0xFFFFFFFF, 0.13f, 0.21f, 0.87f, 0.73f)};
    m_device->setTexture(0, m_small);
    drawSprites(sprites);
    m_device->setTextureStageState(0, TextureStageState::AddressU, TexAddress::Mirror);
    m_device->setTextureStageState(0, TextureStageState::AddressV, TexAddress::Mirror);
    sprites = {sprite(4.5f, 80.5f, 28.5f, 104.5f, 0xFFFFFFFF, -1.0f, -1.0f, 2.0f, 2.0f)};
    drawSprites(sprites);
    m_device->setTextureStageState(0, TextureStageState::AddressU, TexAddress::Clamp);
    m_device->setTextureStageState(0, TextureStageState::AddressV, TexAddress::Clamp);
    filter(TexFilter::Linear);
    // A rotated sprite and one with four corner colours among plain ones.
    Sprite rotated = sprite(0, 0, 0, 0, 0xFFFFFFFF);
    const Float corners[4][2] = {{70.0f, 50.0f}, {90.0f, 58.0f}, {62.0f, 70.0f}, {82.0f, 78.0f}};
    for (Int k = 0; k < 4; ++k) {
      rotated.v[k].x = corners[k][0];
      rotated.v[k].y = corners[k][1];
    }
    Sprite shaded = sprite(100.5f, 10.5f, 132.5f, 42.5f, 0xFFFF0000);
    shaded.v[3].color = 0xFF0000FF;
    sprites = {sprite(40.5f, 60.5f, 56.5f, 76.5f, 0xFFFFFFFF), rotated, shaded, sprite(20.5f, 2.5f, 36.5f, 18.5f, 0xFF808080)};
    drawSprites(sprites);
    // Untextured, through buffers in the engine's index order, other blending.
    m_device->setTexture(0, nullptr);
    m_device->setRenderState(RenderState::SrcBlend, Blend::DestColor);
    m_device->setRenderState(RenderState::DestBlend, Blend::SrcAlpha);
    drawFromBuffers({sprite(-0.5f, -0.5f, 40.5f, 30.5f, 0x80FF8000), sprite(120.25f, 90.75f, 150.5f, 119.5f, 0xC000FF00)});
    m_device->setRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
    m_device->setRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
    // Texture switches between draws of one sprite each.
    for (UInt i = 0; i < 12; ++i) {
      m_device->setTexture(0, i % 2 ? m_big : m_small);
      const Float x = 8.0f + i * 12.0f - 0.5f, size = i % 2 ? 16.0f : 8.0f;
      drawSprites({sprite(x, 105.5f - size, x + size, 105.5f, 0xFFFFFFFF)});
    }
  }

  // Part of the window clipped through the stencil buffer, and a depth-tested
  // sprite behind another: the frame moves off-screen halfway.
  void drawClippedPart() {
    m_device->setRenderState(RenderState::StencilEnable, 1);
    m_device->setRenderState(RenderState::StencilFunc, Cmp::Equal);
    m_device->setRenderState(RenderState::StencilPass, StencilOp::Keep);
    const PixelRect clip{30, 20, 110, 90};
    m_device->clear(1, &clip, ClearFlag::Stencil, 0, 1.0f, 1);
    m_device->setRenderState(RenderState::StencilRef, 1);
    m_device->setTexture(0, m_big);
    drawSprites({sprite(20.5f, 10.5f, 36.5f, 26.5f, 0xFFFFFFFF), sprite(100.5f, 80.5f, 116.5f, 96.5f, 0xFFFFFFFF)});
    m_device->setRenderState(RenderState::StencilEnable, 0);
    m_device->clear(0, nullptr, ClearFlag::ZBuffer, 0, 1.0f, 0);
    m_device->setRenderState(RenderState::ZEnable, 1);
    m_device->setRenderState(RenderState::ZFunc, Cmp::LessEqual);
    Sprite front = sprite(60.5f, 30.5f, 80.5f, 50.5f, 0xFFFF00FF), back = sprite(70.5f, 40.5f, 90.5f, 60.5f, 0xFF00FFFF);
    for (Vertex& v : back.v) v.z = 0.5f;
    m_device->setTexture(0, nullptr);
    drawSprites({front, back});
    m_device->setRenderState(RenderState::ZEnable, 0);
  }

  std::vector<UInt> readBack() {
    std::vector<UInt> argb;
    UInt w = 0, h = 0;
    m_device->readBackBuffer(argb, w, h);
    return argb;
  }

  static Int differingPixels(const std::vector<UInt>& a, const std::vector<UInt>& b) {

    Int count = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) count += (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF) ? 1 : 0;
    return a.size() == b.size() ? count : -1;
  }

  std::unique_ptr<Platform::cWindow> m_window;
  cSystem* m_system = nullptr;
  cDevice* m_device = nullptr;
  cDeviceTexture* m_big = nullptr;
  cDeviceTexture* m_small = nullptr;
};

TEST_F(FastPathTest, SpritesDrawTheSamePixelsAsTheReferencePath) {
  m_device->setReferencePath(true);
  drawScene();
  const std::vector<UInt> reference = readBack();
  m_device->present();

  m_device->setReferencePath(false);
  ASSERT_TRUE(m_device->drawsIntoWindow());
  m_device->resetDrawCallCount();
  drawScene();
  EXPECT_TRUE(m_device->drawsIntoWindow());
  // Most sprites took the quad path; the scaled, rotated and shaded ones not.
  EXPECT_GE(m_device->getQuadPathCount(), 70u);
  EXPECT_EQ(differingPixels(readBack(), reference), 0);
}

TEST_F(FastPathTest, AFrameThatClipsMovesOffScreenWithWhatItDrewAndTheNextStartsThere) {
  m_device->setReferencePath(true);
  drawScene();
  drawClippedPart();
  const std::vector<UInt> reference = readBack();
  m_device->present();

  m_device->setReferencePath(false);
  drawScene();
  ASSERT_TRUE(m_device->drawsIntoWindow());
  drawClippedPart();
  EXPECT_FALSE(m_device->drawsIntoWindow());
  EXPECT_EQ(differingPixels(readBack(), reference), 0);
  m_device->present();
  // The frame after one that clipped starts off-screen; one without goes back.
  EXPECT_FALSE(m_device->drawsIntoWindow());
  drawScene();
  EXPECT_EQ(differingPixels(readBack(), readBack()), 0);
  m_device->present();
  EXPECT_TRUE(m_device->drawsIntoWindow());
}

TEST_F(FastPathTest, WholeDepthAndStencilClearsWaitForTheBufferAndStillCount) {
  // Made at once on the reference path, later on the fast one: the same pixels.
  std::vector<UInt> results[2];
  for (Int pass = 0; pass < 2; ++pass) {
    m_device->setReferencePath(pass == 0);
    m_device->clear(0, nullptr, ClearFlag::Target | ClearFlag::ZBuffer | ClearFlag::Stencil, 0xFF000000, 0.25f, 3);
    spriteState();
    // Depth as given: z 0..1 maps onto depth 0..1.
    Matrix ortho;
    matrixOrthoOffCenterLH(&ortho, 0.0f, kSceneWidth, kSceneHeight, 0.0f, 0.0f, 1.0f);
    m_device->setTransform(TransformState::Projection, &ortho);
    m_device->setTexture(0, nullptr);
    drawSprites({sprite(-0.5f, -0.5f, 20.5f, 20.5f, 0xFFFF0000)});
    EXPECT_EQ(m_device->drawsIntoWindow(), pass == 1);
    m_device->setRenderState(RenderState::StencilEnable, 1);
    m_device->setRenderState(RenderState::StencilFunc, Cmp::Equal);
    m_device->setRenderState(RenderState::StencilRef, 3);
    drawSprites({sprite(10.5f, 10.5f, 40.5f, 40.5f, 0xFF00FF00)});
    m_device->setRenderState(RenderState::StencilRef, 2);
    drawSprites({sprite(30.5f, 0.5f, 60.5f, 10.5f, 0xFFFFFFFF)});
    m_device->setRenderState(RenderState::StencilEnable, 0);
    // Depth 0.25 lets z 0.2 pass and keeps z 0.3 out.
    m_device->setRenderState(RenderState::ZEnable, 1);
    m_device->setRenderState(RenderState::ZFunc, Cmp::LessEqual);
    m_device->setRenderState(RenderState::ZWriteEnable, 0);
    Sprite near_one = sprite(50.5f, 50.5f, 70.5f, 70.5f, 0xFF0000FF), far_one = sprite(60.5f, 60.5f, 80.5f, 80.5f, 0xFFFFFF00);
    for (Vertex& v : near_one.v) v.z = 0.2f;
    for (Vertex& v : far_one.v) v.z = 0.3f;
    drawSprites({near_one, far_one});
    m_device->setRenderState(RenderState::ZEnable, 0);
    results[pass] = readBack();
    m_device->present();
  }
  EXPECT_EQ(differingPixels(results[0], results[1]), 0);
  const auto at = [&](UInt x, UInt y) { return results[1][y * kSceneWidth + x] & 0xFFFFFFu; };
  EXPECT_EQ(at(5, 5), 0xFF0000u);
  EXPECT_EQ(at(30, 30), 0x00FF00u);
  EXPECT_EQ(at(40, 5), 0u);
  EXPECT_EQ(at(55, 55), 0x0000FFu);
  EXPECT_EQ(at(75, 75), 0u);
}

}  // namespace
}  // namespace GfxTest
