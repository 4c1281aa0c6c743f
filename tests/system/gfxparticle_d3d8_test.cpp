// The particle kit's device adapter on the renderer, against a recording
// device: blend codes, the renderer flushed before every change, textures in
// the device's byte order, the shared quad indices and the draws.
#include "budget_limit.h"
#include "resource/hold_budget.h"
#include "resource/texture.h"
#include "system/gfxparticle_d3d8.h"
#include "system/gfxparticleindexbuffer.h"
#include "system/gfxparticletexture.h"
#include "system_fixture.h"

namespace SystemTest {
namespace {

using namespace Platform::Gfx;
using namespace PyroParticles;
using namespace PyroParticles::PyroGraphics;

// Every test gets an adapter on the renderer with 2048 quads of shared indices. Its recorder takes
// textures from the real device, so CreateTexture can succeed.
class CGraphicsDevice_D3D8 : public SystemFixture {
 protected:
  void SetUp() override {
    SystemFixture::SetUp();
    start();
    record().textureSource = m_graphics->getDevice();
    m_adapter = std::make_unique<PyroParticles::CGraphicsDevice_D3D8>(renderer(), 2048);
  }
  void TearDown() override {
    // The adapter is released before SystemFixture::TearDown runs.
    m_adapter.reset();
    SystemFixture::TearDown();
  }

  // One untextured quad of the renderer's, left pending in its batch.
  void pendingRendererQuad() {
    // A default quad. Its colour of 0 is what marks it as the renderer's own in the draw-order
    // test.
    gfxQuad quad;
    renderer()->addQuad(quad);
  }

  // A batch of n quads at x = 10 * quad, made as the kit makes it.
  std::unique_ptr<IVertexBuffer2> quads(std::uint32_t n) {
    std::unique_ptr<IVertexBuffer2> buffer;
    EXPECT_EQ(m_adapter->CreateVertexBuffer2(buffer, 64, sizeof(BatchVertex), VF_POSITION | VF_DIFFUSE | VF_TEX1, 0),
              0);
    // Vertex i belongs to quad i / 4, at x = 10 * quad, and y = i % 4 tells its corners apart. All
    // vertices share one nonzero colour, so the adapter's quads can be told from the renderer's.
    std::vector<BatchVertex> vertices(static_cast<std::size_t>(n) * 4);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
      vertices[i] = BatchVertex{static_cast<float>(10 * (i / 4)), static_cast<float>(i % 4), 0, 0xFF00FF00u, 0, 0};
    }
    EXPECT_EQ(buffer->SetData(vertices.data(), 0, static_cast<std::uint32_t>(vertices.size() * sizeof(BatchVertex))), 0);
    return buffer;
  }

  std::unique_ptr<PyroParticles::CGraphicsDevice_D3D8> m_adapter;
};

TEST_F(CGraphicsDevice_D3D8, BlendCodesSelectTheirFactorsAndUnknownCodesChangeNothing) {
  const struct {
    int source, destination;
    UInt src, dst;
  } cases[] = {
      {4, 1, Blend::SrcAlpha, Blend::One},       {1, 9, Blend::SrcAlpha, Blend::One},
      {0, 8, Blend::Zero, Blend::SrcAlphaSat},   {2, 3, Blend::DestColor, Blend::InvDestColor},
      {-1, 5, Blend::DestColor, Blend::InvDestColor}, {6, 7, Blend::DestAlpha, Blend::InvDestAlpha},
      {4, 5, Blend::SrcAlpha, Blend::InvSrcAlpha},
  };
  // Cases run in order, and each sees the factors the one before left. A pair with any unknown
  // code (9 or -1) changes neither factor: {1, 9} keeps SrcAlpha/One and {-1, 5} keeps
  // DestColor/InvDestColor, while 5 with a known source gives InvSrcAlpha.
  for (const auto& c : cases) {
    m_adapter->SetBlendMode(c.source, c.destination);
    EXPECT_EQ(m_recorder->render(Platform::Gfx::RenderState::SrcBlend), c.src) << c.source << " " << c.destination;
    EXPECT_EQ(m_recorder->render(Platform::Gfx::RenderState::DestBlend), c.dst) << c.source << " " << c.destination;
  }
}

TEST_F(CGraphicsDevice_D3D8, EveryStateChangeDrawsTheRenderersPendingQuadsFirst) {
  const std::function<void()> changes[] = {
      [this] { m_adapter->SetBlendMode(4, 1); },
      [this] { m_adapter->SetRenderState(kRenderStateAlphaBlend, 0); },
      [this] { m_adapter->SetTexture(0, nullptr); },
      [this] { m_adapter->RenderQuads2(quads(1).get(), 0, 1); },
  };
  // For each change a renderer quad is left pending. The first recorded draw must be that quad,
  // with colour 0, ahead of anything the adapter draws.
  for (const auto& change : changes) {
    renderer()->beginFrame();
    m_recorder->forget();
    pendingRendererQuad();
    change();
    ASSERT_GE(m_recorder->draws.size(), 1u);
    EXPECT_EQ(m_recorder->draws[0].vertices[0].colour, 0u) << "the renderer's quad came first";
    renderer()->endFrame();
  }
}

TEST_F(CGraphicsDevice_D3D8, RenderStatesOtherThanAlphaBlendingAreIgnored) {
  m_adapter->SetRenderState(kRenderStateAlphaBlend, 0);
  EXPECT_EQ(m_recorder->render(Platform::Gfx::RenderState::AlphaBlendEnable), 0u);
  m_adapter->SetRenderState(kRenderStateAlphaBlend, 1);
  EXPECT_EQ(m_recorder->render(Platform::Gfx::RenderState::AlphaBlendEnable), 1u);
  m_recorder->forget();
  // An unknown state, 7, reaches the device as no call at all.
  m_adapter->SetRenderState(7, 1);
  EXPECT_TRUE(m_recorder->calls.empty());
}

TEST_F(CGraphicsDevice_D3D8, NoQuadsDrawNothingAndLeaveTheRendererAlone) {
  renderer()->beginFrame();
  pendingRendererQuad();
  m_recorder->forget();
  // A count of zero returns 0 before anything is flushed, so even the pending renderer quad is not
  // drawn.
  EXPECT_EQ(m_adapter->RenderQuads2(quads(2).get(), 0, 0), 0);
  EXPECT_TRUE(m_recorder->draws.empty());
  renderer()->endFrame();
}

// The frame's bound counts particles as every quad: of a run of 2,048
// quads each covering the screen the field's 16 screens are drawn, with one
// line; quads of a point each are all drawn.
TEST_F(CGraphicsDevice_D3D8, ARunOfParticlesIsDrawnWithinWhatAFrameMayDraw) {
  struct Case {
    const char* name;
    float extent;
    UInt drawn;
    Bool limited;
  };
  const Case cases[] = {{"points", 0.0f, 2048, false}, {"whole screens", 100000.0f, 16, true}};
  for (const Case& c : cases) {
    ::gfxRenderer::destroyInstance();
    renderer()->init(200, m_graphics->getWidth(), m_graphics->getHeight());
    record();
    m_adapter = std::make_unique<PyroParticles::CGraphicsDevice_D3D8>(renderer(), 2048);
    std::unique_ptr<IVertexBuffer2> buffer;
    ASSERT_EQ(m_adapter->CreateVertexBuffer2(buffer, 4 * 2048, sizeof(BatchVertex), VF_POSITION | VF_DIFFUSE | VF_TEX1, 0),
              0);
    std::vector<BatchVertex> vertices(4 * 2048);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
      // i % 2 picks the sign of x and i % 4 >= 2 the sign of y, so each quad spans (-extent,
      // -extent) to (extent, extent). At extent 0 every quad is a single point.
      const float x = i % 2 ? c.extent : -c.extent, y = i % 4 >= 2 ? c.extent : -c.extent;
      vertices[i] = BatchVertex{x, y, 0, 0xFF00FF00u, 0, 0};
    }
    ASSERT_EQ(buffer->SetData(vertices.data(), 0, static_cast<std::uint32_t>(vertices.size() * sizeof(BatchVertex))), 0);
    forgetLog();
    renderer()->beginFrame();
    m_recorder->forget();
    EXPECT_EQ(m_adapter->RenderQuads2(buffer.get(), 0, 2048), 0) << c.name;
    UInt drawn = 0;
    for (const DrawRecord& d : m_recorder->draws) drawn += d.quads();
    EXPECT_EQ(drawn, c.drawn) << c.name;
    // The warning is written only in the case the bound cuts short.
    EXPECT_EQ(logged("(WW) A frame's field passed what it may draw"), c.limited) << c.name;
    renderer()->endFrame();
  }
}

TEST_F(CGraphicsDevice_D3D8, QuadsAreDrawnFromTheirFirstQuadWithTheSpriteFormat) {
  auto buffer = quads(3);
  m_recorder->forget();
  // Starting at quad 1 for 2 quads gives 8 vertices and 4 triangles. Vertex 0 is quad 1's at x 10
  // and vertex 4 is quad 2's at x 20. The indices restart at 0 for the first quad drawn.
  EXPECT_EQ(m_adapter->RenderQuads2(buffer.get(), 1, 2), 0);
  ASSERT_EQ(m_recorder->draws.size(), 1u);
  const DrawRecord& draw = m_recorder->draws[0];
  EXPECT_EQ(draw.fvf, static_cast<UInt>(Fvf::Sprite));
  EXPECT_EQ(draw.vertexCount, 8u);
  EXPECT_EQ(draw.triangleCount, 4u);
  EXPECT_EQ(draw.vertices[0].x, 10.0f);
  EXPECT_EQ(draw.vertices[4].x, 20.0f);
  EXPECT_EQ(draw.vertices[0].colour, 0xFF00FF00u);
  EXPECT_EQ(draw.magFilter, static_cast<UInt>(TexFilter::Linear));
  EXPECT_EQ((std::vector<UInt16>(draw.indices.begin(), draw.indices.begin() + 6)),
            (std::vector<UInt16>{0, 2, 3, 0, 1, 2}));
}

TEST_F(CGraphicsDevice_D3D8, QuadsBeyondTheBufferOrAFormatWithoutPositionAreRefused) {
  auto buffer = quads(1);
  m_recorder->forget();
  // Quads 15 and 16 lie beyond the buffer and are refused, as is a null buffer. Both return
  // Err::InvalidCall and draw nothing.
  EXPECT_EQ(m_adapter->RenderQuads2(buffer.get(), 15, 2), Err::InvalidCall);
  EXPECT_EQ(m_adapter->RenderQuads2(nullptr, 0, 1), Err::InvalidCall);
  EXPECT_TRUE(m_recorder->draws.empty());
  std::unique_ptr<IVertexBuffer2> out;
  // Without VF_POSITION the format maps to 0, and no buffer is handed out.
  EXPECT_EQ(m_adapter->CreateVertexBuffer2(out, 4, 24, VF_DIFFUSE | VF_TEX1, 0), Err::InvalidCall);
  EXPECT_EQ(out, nullptr);
}

TEST_F(CGraphicsDevice_D3D8, QuadOneOfTheSharedIndexBufferHoldsItsTwoTriangles) {
  const UInt16* indices = m_adapter->getQuadIndices().getIndices();
  // Quad q's six indices are quad 0's plus 4 * q, so 0,2,3,0,1,2 becomes 4,6,7,4,5,6 for quad 1.
  // The constructor's 2048 sets how many quads the buffer covers.
  EXPECT_EQ((std::vector<UInt16>(indices + 6, indices + 12)), (std::vector<UInt16>{4, 6, 7, 4, 5, 6}));
  EXPECT_EQ(m_adapter->getQuadIndices().getIndexCount(), 2048u * 6);
}

TEST_F(CGraphicsDevice_D3D8, VertexFormatsFollowTheKitsFlags) {
  using Adapter = PyroParticles::CGraphicsDevice_D3D8;
  EXPECT_EQ(Adapter::vertexFormat(0x10009), 0x142u);
  EXPECT_EQ(Adapter::vertexFormat(VF_POSITION | VF_TRANSFORMED | VF_DIFFUSE), static_cast<UInt>(Fvf::XyzRhw | Fvf::Diffuse));
  EXPECT_EQ(Adapter::vertexFormat(VF_POSITION | VF_TEX2), static_cast<UInt>(Fvf::Xyz | Fvf::Tex2));
  // Diffuse alone, with no position, yields 0.
  EXPECT_EQ(Adapter::vertexFormat(VF_DIFFUSE), 0u);
}

// The texture is written a band of rows at a time, so that a large picture
// needs no second block of its size: a picture taller than a band too.
TEST_F(CGraphicsDevice_D3D8, TexturesHoldTheBitmapsPixelsInTheDevicesByteOrder) {
  std::vector<std::uint8_t> tall(64 * 1500 * 4);
  // The bytes vary across the whole picture, so a misplaced band or channel shows. The expected
  // texels swap bytes 0 and 2 of each pixel.
  for (std::size_t i = 0; i < tall.size(); ++i) tall[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
  std::vector<std::uint8_t> tallSwapped = tall;
  for (std::size_t i = 0; i < tall.size(); i += 4) std::swap(tallSwapped[i], tallSwapped[i + 2]);
  const struct {
    const char* name;
    std::vector<std::uint8_t> rgba;
    int width, height;
    std::vector<std::uint8_t> texels;
  } cases[] = {
      {"2 x 1", {255, 0, 0, 255, 0, 0, 255, 128}, 2, 1, {0, 0, 255, 255, 255, 0, 0, 128}},
      {"64 x 1500", tall, 64, 1500, tallSwapped},
  };
  // In the 2 x 1 case, the opaque red pixel 255,0,0,255 is stored as 0,0,255,255, and the blue one
  // with alpha 128 as 255,0,0,128.
  for (const auto& c : cases) {
    std::vector<std::uint8_t> rgba = c.rgba;
    std::unique_ptr<CBitmap> bitmap;
    ASSERT_EQ(m_adapter->CreateBitmap(bitmap, rgba.data(), c.width, c.height, kBitmapRgba), 0);
    std::unique_ptr<ITexture> texture;
    ASSERT_EQ(m_adapter->CreateTexture(texture, bitmap.get(), 0), 0);
    cDeviceTexture* device = static_cast<CTexture_D3D8*>(texture.get())->getTexture();
    LockedRect locked;
    ASSERT_EQ(device->lockRect(0, &locked, nullptr, Lock::ReadOnly), 0);
    std::vector<std::uint8_t> texels;
    // Rows are read by the locked pitch, which may exceed width * 4, and only width * 4 bytes of
    // each row are kept.
    for (int y = 0; y < c.height; ++y) {
      const auto* row = static_cast<const std::uint8_t*>(locked.bits) + static_cast<std::ptrdiff_t>(y) * locked.pitch;
      texels.insert(texels.end(), row, row + c.width * 4);
    }
    EXPECT_TRUE(texels == c.texels) << c.name;
    device->unlockRect(0);

    m_recorder->forget();
    m_adapter->SetTexture(0, texture.get());
    // SetTexture binds the device texture behind the kit's texture to stage 0.
    EXPECT_EQ(m_recorder->textures[0], device) << c.name;
  }
}

TEST_F(CGraphicsDevice_D3D8, ATextureTheDeviceCannotMakeIsReportedAndNotHandedOut) {
  // With no texture source the recorder cannot make a device texture. CreateTexture then returns a
  // negative code and leaves the pointer empty.
  m_recorder->textureSource = nullptr;
  std::vector<std::uint8_t> rgba(4, 255);
  CBitmap bitmap(rgba.data(), 1, 1, kBitmapRgba);
  std::unique_ptr<ITexture> texture;
  EXPECT_LT(m_adapter->CreateTexture(texture, &bitmap, 0), 0);
  EXPECT_EQ(texture, nullptr);
  CBitmap empty(rgba.data(), 0, 1, kBitmapRgba);
  // A bitmap of zero width is refused as an invalid call.
  EXPECT_EQ(m_adapter->CreateTexture(texture, &empty, 0), Err::InvalidCall);
}

// A 3 x 2 frame of 24 bytes is charged a picture's floor before the device
// texture is made, given back with the texture; one byte short, nothing is
// made and the one line names the effect file, or the frame when no file
// was named.
TEST_F(CGraphicsDevice_D3D8, AFrameHoldsItsTexturesBytesWhileItLivesAndPastTheBudgetIsNotMade) {
  // This is what the budget charges for 24 bytes (3 x 2 pixels of 4 bytes) held as a picture. The
  // cases give exactly that much room, or one byte less.
  const Engine::cHoldBudget::Bytes frame = Engine::cHoldBudget::chargeFor(24, Engine::eHeldKind::picture);
  const std::string bytes = " is not loaded: its " + std::to_string(frame) + " bytes";
  const struct {
    const char* source;
    Engine::cHoldBudget::Bytes room;
    std::string line;  // empty when it fits
  } cases[] = {
      {"", frame, ""},
      {"particles/fire.pyro", frame, ""},
      {"", frame - 1, "(WW) 'effect frame 3 x 2'" + bytes},
      {"particles/fire.pyro", frame - 1, "(WW) 'particles/fire.pyro'" + bytes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.source) + ", room " + std::to_string(c.room));
    std::vector<std::uint8_t> rgba(3 * 2 * 4, 255);
    CBitmap bitmap(rgba.data(), 3, 2, kBitmapRgba);
    const Engine::cHoldBudget::Bytes before = Engine::cHoldBudget::instance().held();
    // The limit leaves room bytes above what is held now, so room == frame just fits and frame - 1
    // fails.
    TestSupport::BudgetLimit limit(before + c.room);
    m_adapter->setFrameSource(c.source);
    forgetLog();
    std::unique_ptr<ITexture> texture;
    const int result = m_adapter->CreateTexture(texture, &bitmap, 0);
    if (c.line.empty()) {
      ASSERT_EQ(result, 0);
      ASSERT_NE(texture, nullptr);
      // While the texture lives, the budget holds exactly the frame's charge, and resetting the
      // texture gives it back.
      EXPECT_EQ(Engine::cHoldBudget::instance().held(), before + frame);
      EXPECT_TRUE(m_log->lines().empty());
      texture.reset();
    } else {
      EXPECT_EQ(result, Err::OutOfMemory);
      EXPECT_EQ(texture, nullptr);
      const std::vector<std::string> lines = m_log->lines();
      ASSERT_EQ(lines.size(), 1u);
      // The line only has to begin with the expected text: the source name, or 'effect frame 3 x
      // 2' when none was set, then the charge.
      EXPECT_EQ(lines[0].rfind(c.line, 0), 0u) << lines[0];
    }
    // Whether the texture fit or was refused, nothing stays held once the case ends.
    EXPECT_EQ(Engine::cHoldBudget::instance().held(), before);
  }
}

}  // namespace
}  // namespace SystemTest
