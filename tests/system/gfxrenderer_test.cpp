// The sprite batcher against a recording device.
#include <algorithm>
#include <limits>

#include "resource/texture.h"
#include "system_fixture.h"

namespace SystemTest {
namespace {

using namespace Platform::Gfx;

// Fixture for the renderer tests: SetUp leaves every test with the system started and record()
// already called, TearDown destroys the renderer instance, and texture() hands out engine textures
// that live until TearDown.
class gfxRenderer : public SystemFixture {
 protected:
  void SetUp() override {
    SystemFixture::SetUp();
    start();
    record();
  }

  // An engine texture over a device texture of its own.
  Engine::cTexture* texture() {
    // Each call creates a fresh 4 x 4 device texture with one level, in A8R8G8B8 and the managed
    // pool, so two calls give two textures that never share a batch.
    cDeviceTexture* t = nullptr;
    m_graphics->getDevice()->createTexture(4, 4, 1, 0, Format::A8R8G8B8, Pool::Managed, &t);
    // m_textures owns the wrapper, so the raw pointer returned stays valid until TearDown clears
    // the vector.
    m_textures.push_back(std::make_unique<Engine::cTexture>(t));
    return m_textures.back().get();
  }

  // Only the four fields that decide batching are set: texture, filter flag, source blend and
  // destination blend. They default to unfiltered SrcAlpha / InvSrcAlpha, and the vertices keep
  // gfxQuad's defaults.
  static gfxQuad quad(Engine::cTexture* t, Bool filter = false, Int src = Blend::SrcAlpha, Int dst = Blend::InvSrcAlpha) {
    gfxQuad q;
    q.texture = t;
    q.filter = filter;
    q.srcBlend = src;
    q.dstBlend = dst;
    return q;
  }

  // One entry per recorded draw, in draw order, holding its quad count. For example quads a, b, a
  // give {1, 1, 1}, so a comparison checks both the number of batches and their sizes.
  std::vector<UInt> batchSizes() const {
    std::vector<UInt> sizes;
    for (const DrawRecord& d : m_recorder->draws) sizes.push_back(d.quads());
    return sizes;
  }

  // The renderer instance is destroyed before m_textures is cleared and before the base fixture
  // tears down, so the textures its quads may point at outlive it.
  void TearDown() override {
    ::gfxRenderer::destroyInstance();
    m_textures.clear();
    SystemFixture::TearDown();
  }

  std::vector<std::unique_ptr<Engine::cTexture>> m_textures;
};

// A batch grows while texture, filter flag, source blend and destination blend all equal the
// previous quad's, and any one change starts a new batch. Only the previous quad counts: a, b, a
// gives three batches, not {2, 1}. Two null-textured quads batch together like any other equal
// key.
TEST_F(gfxRenderer, QuadsShareABatchUntilTheirKeyChanges) {
  Engine::cTexture* a = texture();
  Engine::cTexture* b = texture();
  struct Case {
    const char* name;
    std::vector<gfxQuad> quads;
    std::vector<UInt> batches;
  };
  const Case cases[] = {
      {"same key", {quad(a), quad(a), quad(a)}, {3}},
      {"texture", {quad(a), quad(b), quad(a)}, {1, 1, 1}},
      {"filter flag", {quad(a, false), quad(a, true)}, {1, 1}},
      {"source blend", {quad(a), quad(a, false, Blend::One)}, {1, 1}},
      {"destination blend", {quad(a), quad(a, false, Blend::SrcAlpha, Blend::One)}, {1, 1}},
      {"untextured", {quad(nullptr), quad(nullptr), quad(a)}, {2, 1}},
  };
  for (const Case& c : cases) {
    renderer()->beginFrame();
    // Forgetting after beginFrame drops the previous case's draws together with whatever
    // beginFrame recorded, so batchSizes() sees only this case's quads.
    m_recorder->forget();
    for (const gfxQuad& q : c.quads) renderer()->addQuad(q);
    renderer()->endFrame();
    EXPECT_EQ(batchSizes(), c.batches) << c.name;
  }
}

// The filter flag splits batches but does not change sampling. Both draws use linear magnification
// and minification, the sprite vertex format, the texture's device texture and alpha blending on.
TEST_F(gfxRenderer, EveryBatchIsDrawnLinearlyWhateverItsFilterFlag) {
  Engine::cTexture* a = texture();
  renderer()->beginFrame();
  renderer()->addQuad(quad(a, false));
  renderer()->addQuad(quad(a, true));
  renderer()->endFrame();
  ASSERT_EQ(m_recorder->draws.size(), 2u);
  for (const DrawRecord& d : m_recorder->draws) {
    EXPECT_EQ(d.magFilter, TexFilter::Linear);
    EXPECT_EQ(d.minFilter, TexFilter::Linear);
    EXPECT_EQ(d.fvf, Fvf::Sprite);
    EXPECT_EQ(d.texture, a->getTexture());
    EXPECT_EQ(d.alphaBlend, 1u);
  }
}

// A batch is drawn once it holds one quad fewer than the reserve count, so reserve 200 gives
// batches of at most 199. Thus 250 quads become 199 + 51, 200 quads become 199 + 1, and reserve 2
// draws every quad alone.
TEST_F(gfxRenderer, AFullBatchIsDrawnBeforeItsCapacityIsReached) {
  struct Case {
    Int reserve;
    Int quads;
    std::vector<UInt> batches;
  };
  const Case cases[] = {{200, 250, {199, 51}}, {200, 199, {199}}, {200, 200, {199, 1}}, {2, 3, {1, 1, 1}}};
  for (const Case& c : cases) {
    // init runs again for each case, so the reserve count changes between cases on the same
    // renderer.
    renderer()->init(c.reserve, -1, -1);
    renderer()->beginFrame();
    m_recorder->forget();
    // Null-textured quads all share one key, so only capacity can split them.
    for (Int i = 0; i < c.quads; ++i) renderer()->addQuad(quad(nullptr));
    renderer()->endFrame();
    EXPECT_EQ(batchSizes(), c.batches) << c.reserve << " / " << c.quads;
  }
}

// Each quad adds its four corners as vertices and six indices, 0 1 2 and 1 2 3, offset by four for
// each earlier quad in the batch. Two quads with equal keys therefore make one draw of 8 vertices
// and 4 triangles.
TEST_F(gfxRenderer, QuadsAreDrawnAsTwoTrianglesFromTheirFourCorners) {
  renderer()->beginFrame();
  gfxQuad q = quad(nullptr);
  for (Int i = 0; i < 4; ++i) q.vertices[i].x = static_cast<Float>(i);
  renderer()->addQuad(q);
  for (Int i = 0; i < 4; ++i) q.vertices[i].x = static_cast<Float>(10 + i);
  renderer()->addQuad(q);
  renderer()->endFrame();
  ASSERT_EQ(m_recorder->draws.size(), 1u);
  const DrawRecord& d = m_recorder->draws[0];
  EXPECT_EQ(d.vertexCount, 8u);
  EXPECT_EQ(d.triangleCount, 4u);
  EXPECT_EQ(d.indices, (std::vector<UInt16>{0, 1, 2, 1, 2, 3, 4, 5, 6, 5, 6, 7}));
  // Vertex 5 is corner 1 of the second quad, whose x was set to 10 + 1.
  EXPECT_EQ(d.vertices[5].x, 11.0f);
  // getQuadsDrawn counts quads and getDrawCalls counts draws, here 2 and 1.
  EXPECT_EQ(renderer()->getQuadsDrawn(), 2);
  EXPECT_EQ(renderer()->getDrawCalls(), 1);
}

// Before init, addQuad drops the quad, and a flush then draws nothing. The reserve count given to
// init is clamped to 2..16384: -5, 0 and 1 become 2, and 16385 and 1 << 30 become 16384. A
// reserve_sprite_count entry is logged only when clamping changed the value.
TEST_F(gfxRenderer, ReserveCountFromTheSettingsIsClampedAndAQuadBeforeInitIsDropped) {
  ::gfxRenderer::destroyInstance();
  record();
  // This renderer has not had init called since destroyInstance, so the quad goes nowhere.
  renderer()->addQuad(quad(nullptr));
  renderer()->flush();
  EXPECT_TRUE(m_recorder->draws.empty());
  // Each pair is the count given to init and the count expected back.
  const Int cases[][2] = {{-5, 2}, {0, 2}, {1, 2}, {2, 2}, {200, 200}, {16384, 16384}, {16385, 16384}, {1 << 30, 16384}};
  for (const auto& c : cases) {
    // The log is forgotten for each case, so logged() sees only this init call.
    forgetLog();
    renderer()->init(c[0], -1, -1);
    EXPECT_EQ(renderer()->getReserveCount(), c[1]) << c[0];
    EXPECT_EQ(logged("reserve_sprite_count"), c[0] != c[1]) << c[0];
  }
}

// An empty frame still clears and opens and closes one scene, but issues no draw.
TEST_F(gfxRenderer, AnEmptyFrameOnlyOpensClearsAndClosesTheScene) {
  m_recorder->forget();
  renderer()->beginFrame();
  renderer()->endFrame();
  EXPECT_TRUE(m_recorder->draws.empty());
  EXPECT_EQ(m_recorder->scenes, 0);
  EXPECT_EQ(m_recorder->callsNamed("beginScene").size(), 1u);
  EXPECT_EQ(m_recorder->callsNamed("endScene").size(), 1u);
  // Stage 0 was never bound: nothing to unbind at the end.
  EXPECT_EQ(renderer()->getTextureSwitches(), 0);
}

// beginFrame clears exactly once, over the whole back buffer and with the target flag only, so
// depth and stencil are not cleared by it.
TEST_F(gfxRenderer, FrameStartClearsTheBackBufferToOpaqueBlack) {
  m_recorder->forget();
  renderer()->beginFrame();
  ASSERT_EQ(m_recorder->clears.size(), 1u);
  EXPECT_EQ(m_recorder->clears[0].flags, ClearFlag::Target);
  EXPECT_EQ(m_recorder->clears[0].argb, 0xFF000000u);
  EXPECT_TRUE(m_recorder->clears[0].whole);
  renderer()->endFrame();
}

// Each channel is multiplied by 255 and truncated into its byte of A R G B, with alpha in the top
// byte. Green 0.5 gives 127.5 and so 0x7F, and 0.2, 0.4, 0.6 and 0.8 give 0x33, 0x66, 0x99 and
// 0xCC.
TEST_F(gfxRenderer, ClearTruncatesEachChannel) {
  struct Case {
    Float r, g, b, a;
    UInt argb;
  };
  const Float nan = std::numeric_limits<Float>::quiet_NaN();
  // Beyond the Ints a channel is the largest Int's low byte, or the
  // smallest's; not a number gives 0.
  const Case cases[] = {{1, 0.5f, 0, 1, 0xFFFF7F00u},
                        {0, 0, 0, 0, 0u},
                        {0.2f, 0.4f, 0.6f, 0.8f, 0xCC336699u},
                        {1e10f, -1e10f, nan, 1, 0xFFFF0000u}};
  for (const Case& c : cases) {
    m_recorder->forget();
    renderer()->clear(c.r, c.g, c.b, c.a);
    ASSERT_EQ(m_recorder->clears.size(), 1u);
    EXPECT_EQ(m_recorder->clears[0].argb, c.argb);
    EXPECT_EQ(m_recorder->clears[0].flags, ClearFlag::Target);
  }
}

// After a device reset wipes the recorded state, beginFrame alone must put back several things:
// the stage 0 texture, the blend pair and alpha blending last used, lighting off, no culling,
// stencil off, stage 1 disabled and one projection. The sprite vertex format comes back with the
// next draw.
TEST_F(gfxRenderer, FrameStartPutsTheRendererStateBackOnTheDevice) {
  Engine::cTexture* a = texture();
  renderer()->beginFrame();
  // Drawing with One / One leaves that blend pair as the renderer's current state.
  renderer()->addQuad(quad(a, false, Blend::One, Blend::One));
  renderer()->flush();
  renderer()->endFrame();
  // endFrame unbinds stage 0, so the texture is bound again here to give beginFrame a non-null
  // stage 0 texture to restore.
  renderer()->setTexture(a->getTexture(), 0);
  // A device reset forgets everything.
  m_recorder->renderStates.clear();
  m_recorder->stageStates.clear();
  m_recorder->textures[0] = nullptr;
  m_recorder->fvf = 0;
  m_recorder->projectionSets = 0;
  renderer()->beginFrame();
  EXPECT_EQ(m_recorder->textures[0], a->getTexture());
  EXPECT_EQ(m_recorder->render(RenderState::SrcBlend), Blend::One);
  EXPECT_EQ(m_recorder->render(RenderState::DestBlend), Blend::One);
  EXPECT_EQ(m_recorder->render(RenderState::AlphaBlendEnable), 1u);
  EXPECT_EQ(m_recorder->render(RenderState::Lighting), 0u);
  EXPECT_EQ(m_recorder->render(RenderState::CullMode), Cull::None);
  EXPECT_EQ(m_recorder->render(RenderState::StencilEnable), 0u);
  EXPECT_EQ(m_recorder->stage(1, TextureStageState::ColorOp), TextureOp::Disable);
  EXPECT_EQ(m_recorder->projectionSets, 1);
  renderer()->addQuad(quad(a, false, Blend::One, Blend::One));
  renderer()->endFrame();
  EXPECT_EQ(m_recorder->fvf, Fvf::Sprite);
}

// Each cached setter skips the device when the value is unchanged. Of three setTexture calls on
// stages 0, 2 and 1, the switch count rises by 2, and the repeated setBlend and setAlphaBlend
// calls reach the device once each.
TEST_F(gfxRenderer, CachedSettersReachTheDeviceOnlyOnAChange) {
  Engine::cTexture* a = texture();
  m_recorder->forget();
  renderer()->beginFrame();
  // Read after beginFrame, so whatever beginFrame binds is not part of the difference.
  const Int switches = renderer()->getTextureSwitches();
  renderer()->setTexture(a->getTexture(), 0);
  renderer()->setTexture(a->getTexture(), 2);
  renderer()->setTexture(a->getTexture(), 1);
  renderer()->setBlend(Blend::One, Blend::Zero);
  renderer()->setBlend(Blend::One, Blend::Zero);
  renderer()->setAlphaBlend(false);
  renderer()->setAlphaBlend(false);
  EXPECT_EQ(renderer()->getTextureSwitches(), switches + 2);
  EXPECT_EQ(m_recorder->callsNamed("setTexture 0 1").size(), 1u);
  EXPECT_EQ(m_recorder->callsNamed("setTexture 1 1").size(), 1u);
  EXPECT_EQ(m_recorder->callsNamed("setRenderState " + std::to_string(RenderState::SrcBlend) + " " +
                                   std::to_string(Blend::One))
                .size(),
            1u);
  EXPECT_EQ(m_recorder->callsNamed("setRenderState " + std::to_string(RenderState::AlphaBlendEnable) + " 0").size(),
            1u);
  // The end of the frame unbinds stage 0 and counts it.
  renderer()->endFrame();
  EXPECT_EQ(m_recorder->textures[0], nullptr);
  EXPECT_EQ(renderer()->getTextureSwitches(), switches + 3);
}

// The renderer sets its vertex format again only after a caller has changed it. The second batch
// of a frame makes no setVertexShader call, while a batch after setVertexFormat makes exactly one
// and leaves the sprite format on the device.
TEST_F(gfxRenderer, AVertexFormatSetByACallerIsSetBackBeforeTheNextBatch) {
  renderer()->beginFrame();
  renderer()->addQuad(quad(nullptr));
  renderer()->flush();
  // Forgetting after the first flush leaves only the second batch's calls to check.
  m_recorder->forget();
  renderer()->addQuad(quad(nullptr));
  renderer()->flush();
  EXPECT_TRUE(m_recorder->callsNamed("setVertexShader").empty());
  renderer()->setVertexFormat(0x10009);
  renderer()->addQuad(quad(nullptr));
  renderer()->flush();
  EXPECT_EQ(m_recorder->callsNamed("setVertexShader").size(), 1u);
  EXPECT_EQ(m_recorder->fvf, Fvf::Sprite);
  renderer()->endFrame();
}

// (x, y) through the recorded projection, to -1..1.
Vector2 project(const Matrix& m, Float x, Float y) {
  // Treats the point as the row vector (x, y, 0, 1) times the matrix and takes columns 0 and 1,
  // with no divide by w.
  return Vector2(x * m.m[0][0] + y * m.m[1][0] + m.m[3][0], x * m.m[0][1] + y * m.m[1][1] + m.m[3][1]);
}

// With 960 x 640 given to init and a zoom of 2, the view spans 480 x 320 from its offset. So (100,
// 50) lands on the top-left corner of clip space and (580, 370) on the bottom-right, with y
// growing downward on screen.
TEST_F(gfxRenderer, TheViewShowsItsOffsetAtTheTopLeftCornerScaledByTheZoom) {
  renderer()->init(200, 960, 640);
  // Zeroed so the check below counts only the applyView call.
  m_recorder->projectionSets = 0;
  renderer()->setViewOffset(100.0f, 50.0f);
  renderer()->setZoom(2.0f);
  renderer()->applyView();
  EXPECT_EQ(m_recorder->projectionSets, 1);
  const Vector2 top_left = project(m_recorder->projection, 100.0f, 50.0f);
  const Vector2 bottom_right = project(m_recorder->projection, 100.0f + 480.0f, 50.0f + 320.0f);
  EXPECT_NEAR(top_left.x, -1.0f, 1e-5f);
  EXPECT_NEAR(top_left.y, 1.0f, 1e-5f);
  EXPECT_NEAR(bottom_right.x, 1.0f, 1e-5f);
  EXPECT_NEAR(bottom_right.y, -1.0f, 1e-5f);
  EXPECT_NEAR(m_recorder->projection.m[2][2], 1.0f / 16000.0f, 1e-9f);
}

// applyView sets the projection on its first call, and after that only when the offset or zoom
// differs from the last one applied. Two calls after one change set it once.
TEST_F(gfxRenderer, AnUnchangedViewIsAppliedOnceAndTheFirstAlways) {
  m_recorder->projectionSets = 0;
  renderer()->applyView();
  EXPECT_EQ(m_recorder->projectionSets, 1);
  renderer()->applyView();
  EXPECT_EQ(m_recorder->projectionSets, 1);
  renderer()->setViewOffset(5.0f, 0.0f);
  renderer()->applyView();
  renderer()->applyView();
  EXPECT_EQ(m_recorder->projectionSets, 2);
  renderer()->setZoom(1.5f);
  renderer()->applyView();
  EXPECT_EQ(m_recorder->projectionSets, 3);
}

// setProjection first draws what was queued under the old projection. The one queued quad's draw
// of 4 vertices and 2 triangles is recorded before the projection transform is set.
TEST_F(gfxRenderer, AProjectionChangeDrawsTheQuadsQueuedUnderTheOldOne) {
  renderer()->beginFrame();
  renderer()->addQuad(quad(nullptr));
  m_recorder->forget();
  renderer()->setProjection(Vector2(0, 0), Vector2(10, 10));
  const std::vector<std::string>& calls = m_recorder->calls;
  const auto draw = std::find(calls.begin(), calls.end(), "draw 4 2");
  const auto projection = std::find(calls.begin(), calls.end(), "setTransform " + std::to_string(TransformState::Projection));
  EXPECT_LT(draw, projection);
  // Without this check, a missing setTransform would leave projection at end() and the ordering
  // check above would still pass.
  EXPECT_NE(projection, calls.end());
  EXPECT_EQ(m_recorder->draws.size(), 1u);
  renderer()->endFrame();
}

// Each setClipRect takes the next stencil value from 1 to 254 and clears just the rectangle's
// pixels to it. Drawing then happens only where the stencil equals that value, and the stencil is
// kept on pass. The 255th call first clears the whole stencil to 0 and starts again at 1, so
// earlier rectangles' values are wiped before 1 is reused.
TEST_F(gfxRenderer, EachClipRectangleGetsItsOwnStencilValueAndThe255thStartsOver) {
  m_recorder->backBufferWidth = 128;
  m_recorder->backBufferHeight = 96;
  const Rect r(10.0f, 5.0f, 30.5f, 20.9f);
  for (UInt call = 1; call <= 254; ++call) {
    m_recorder->forget();
    renderer()->setClipRect(&r);
    ASSERT_EQ(m_recorder->clears.size(), 1u);
    EXPECT_EQ(m_recorder->clears[0].stencil, call);
    EXPECT_EQ(m_recorder->render(RenderState::StencilRef), call);
  }
  const ClearRecord& mark = m_recorder->clears[0];
  EXPECT_EQ(mark.flags, ClearFlag::Stencil);
  EXPECT_FALSE(mark.whole);
  // Virtual 64 x 48 on a 128 x 96 back buffer: twice, truncated.
  EXPECT_EQ(mark.rect.left, 20);
  EXPECT_EQ(mark.rect.top, 10);
  // 30.5 doubles exactly to 61, while 20.9 doubles to 41.8 and truncates to 41.
  EXPECT_EQ(mark.rect.right, 61);
  EXPECT_EQ(mark.rect.bottom, 41);
  EXPECT_EQ(m_recorder->render(RenderState::StencilEnable), 1u);
  EXPECT_EQ(m_recorder->render(RenderState::StencilFunc), Cmp::Equal);
  EXPECT_EQ(m_recorder->render(RenderState::StencilPass), StencilOp::Keep);
  m_recorder->forget();
  renderer()->setClipRect(&r);
  ASSERT_EQ(m_recorder->clears.size(), 2u);
  EXPECT_TRUE(m_recorder->clears[0].whole);
  EXPECT_EQ(m_recorder->clears[0].flags, ClearFlag::Stencil);
  EXPECT_EQ(m_recorder->clears[0].stencil, 0u);
  EXPECT_EQ(m_recorder->clears[1].stencil, 1u);
  // A null rectangle turns the stencil test off.
  renderer()->setClipRect(nullptr);
  EXPECT_EQ(m_recorder->render(RenderState::StencilEnable), 0u);
}

// A rectangle reaching far beyond the screen clears the stencil up to the
// edges of the Ints.
TEST_F(gfxRenderer, AClipRectangleBeyondTheIntsIsHeldToThem) {
  // Each edge is held to the Int range: -1e30 becomes the smallest Int, 1e30 and 3e9 become the
  // largest, and 0 stays 0.
  const Rect r(-1e30f, 0.0f, 1e30f, 3e9f);
  renderer()->setClipRect(&r);
  ASSERT_EQ(m_recorder->clears.size(), 1u);
  const ClearRecord& mark = m_recorder->clears[0];
  EXPECT_EQ(mark.rect.left, std::numeric_limits<Int>::min());
  EXPECT_EQ(mark.rect.top, 0);
  EXPECT_EQ(mark.rect.right, std::numeric_limits<Int>::max());
  EXPECT_EQ(mark.rect.bottom, std::numeric_limits<Int>::max());
  renderer()->setClipRect(nullptr);
}

// A size set by init takes effect at the next beginFrame, which writes g_screen_width and
// g_screen_height, here 64 x 48. It also raises g_screen_size_changed for that frame only;
// endFrame lowers it, and a later frame without a new size leaves it down.
TEST_F(gfxRenderer, ANewVirtualSizeIsTakenAtFrameStartAndFlaggedForThatFrame) {
  renderer()->init(200, 960, 640);
  m_recorder->projectionSets = 0;
  renderer()->beginFrame();
  EXPECT_EQ(g_screen_width, 64);
  EXPECT_EQ(g_screen_height, 48);
  EXPECT_TRUE(g_screen_size_changed);
  // The screen projection follows the new size.
  const Vector2 corner = project(m_recorder->projection, 64.0f, 48.0f);
  EXPECT_NEAR(corner.x, 1.0f, 1e-5f);
  EXPECT_NEAR(corner.y, -1.0f, 1e-5f);
  renderer()->endFrame();
  EXPECT_FALSE(g_screen_size_changed);
  renderer()->beginFrame();
  EXPECT_FALSE(g_screen_size_changed);
  renderer()->endFrame();
}

// Counts its calls as the particle flush hook. With reenter set, it calls back into the renderer
// through addQuad and setClipRect, both of which call the hook when made from outside.
class ParticleHook {
 public:
  static void flush() {
    ++calls;
    // The kit draws through the adapter, which may come back to the renderer.
    if (reenter) {
      gfxQuad q;
      ::gfxRenderer::instance()->addQuad(q);
      ::gfxRenderer::instance()->setClipRect(nullptr);
    }
  }
  static inline Int calls = 0;
  static inline Bool reenter = false;
};

// Once a hook is set, each of addQuad, setProjection, setClipRect and endFrame calls it exactly
// once. Before that, quads and frames run without it.
TEST_F(gfxRenderer, TheParticleBatchIsFlushedBeforeQuadsProjectionsClipsAndTheFrameEnd) {
  ParticleHook::calls = 0;
  ParticleHook::reenter = false;
  renderer()->beginFrame();
  renderer()->addQuad(quad(nullptr));
  renderer()->endFrame();
  EXPECT_EQ(ParticleHook::calls, 0);
  ::gfxRenderer::setParticleFlushHook(&ParticleHook::flush);
  struct Step {
    const char* name;
    void (*run)();
  };
  // Capture-free lambdas convert to the plain function pointers that Step::run holds, which also
  // lets the steps be compared by address.
  const Step steps[] = {
      {"addQuad", [] { ::gfxRenderer::instance()->addQuad(gfxQuad()); }},
      {"setProjection", [] { ::gfxRenderer::instance()->setProjection(Vector2(0, 0), Vector2(1, 1)); }},
      {"setClipRect", [] { ::gfxRenderer::instance()->setClipRect(nullptr); }},
      {"endFrame", [] { ::gfxRenderer::instance()->endFrame(); }},
  };
  for (const Step& s : steps) {
    renderer()->beginFrame();
    ParticleHook::calls = 0;
    s.run();
    EXPECT_EQ(ParticleHook::calls, 1) << s.name;
    // The endFrame step has already closed its frame, so only the other steps end theirs; it is
    // picked out by comparing function pointers.
    if (s.run != steps[3].run) renderer()->endFrame();
  }
  // A hook that comes back to the renderer is not called again from inside.
  ParticleHook::reenter = true;
  ParticleHook::calls = 0;
  renderer()->beginFrame();
  renderer()->addQuad(quad(nullptr));
  // Exactly one call: the addQuad and setClipRect made from inside the hook do not call it again.
  EXPECT_EQ(ParticleHook::calls, 1);
  renderer()->endFrame();
  ::gfxRenderer::setParticleFlushHook(nullptr);
}

// Quads on textures a, a, b, a make three batches and three texture switches, to a, then b, then
// a. Quads drawn and draw calls then read 0 again after the next beginFrame.
TEST_F(gfxRenderer, TheStatisticsCountTheFrame) {
  Engine::cTexture* a = texture();
  Engine::cTexture* b = texture();
  renderer()->beginFrame();
  for (Engine::cTexture* t : {a, a, b, a}) renderer()->addQuad(quad(t));
  renderer()->flush();
  EXPECT_EQ(renderer()->getQuadsDrawn(), 4);
  EXPECT_EQ(renderer()->getDrawCalls(), 3);
  EXPECT_EQ(renderer()->getTextureSwitches(), 3);
  renderer()->endFrame();
  renderer()->beginFrame();
  EXPECT_EQ(renderer()->getQuadsDrawn(), 0);
  EXPECT_EQ(renderer()->getDrawCalls(), 0);
  renderer()->endFrame();
}

}  // namespace
}  // namespace SystemTest
