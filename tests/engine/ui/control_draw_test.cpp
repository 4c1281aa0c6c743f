// The draw set walk and the control draw callback, recorded.
#include "control_fixture.h"
#include "fake_mesh.h"
#include "recording_graphics.h"
#include "resource/texture.h"
#include "ui/control_draw.h"

namespace ControlTest {
namespace {

using Engine::cControl;

// Each control the walk hands to `collect` is appended here, so the vector records the visiting
// order. `SetUp` empties it so every test starts with nothing seen.
std::vector<cControl*> g_seen;
void collect(cControl* control) { g_seen.push_back(control); }

// Builds shown controls from XML and records what `renderControl` asks the graphics service to
// draw.
class Drawing : public Controls {
 protected:
  void SetUp() override { g_seen.clear(); }
  void TearDown() override {
    // The controls are freed before `m_picture` is reset, so every control is deleted while the
    // texture it was given still exists.
    Controls::TearDown();
    m_picture.reset();
  }
  // Loads the element into a fresh root control and gives it the test's texture. Controls loaded
  // with `Visible='1'` end up in the draw set.
  cControl* shown(const std::string& element) {
    cControl* c = root();
    load(c, element);
    c->setPicture(m_picture.get());
    return c;
  }
  // A texture of the test's own (no resource manager is running).
  std::unique_ptr<Engine::cTexture> m_picture = std::make_unique<Engine::cTexture>(nullptr);
  // Constructing this makes it the graphics service returned by `iGraphics::instance()`. Resetting
  // it leaves no service at all.
  std::unique_ptr<RecordingGraphics> m_graphics = std::make_unique<RecordingGraphics>();
};

// The walk visits controls by ascending `deep`: -1, then 3, then 10. The one hidden control was
// forced into the set and is removed during the walk, which leaves three entries.
TEST_F(Drawing, ShownControlsAreDrawnByDepthAndOthersDropped) {
  cControl* back = shown("<c Visible='1' deep='-1'/>");
  cControl* front = shown("<c Visible='1' deep='10'/>");
  cControl* middle = shown("<c Visible='1' deep='3'/>");
  cControl* hidden = shown("<c/>");
  // A control can only be in the set while shown; one that is not is
  // dropped by the walk.
  Engine::controlDrawSet().insert(hidden);
  Engine::drawControls(collect);
  EXPECT_EQ(g_seen, (std::vector<cControl*>{back, middle, front}));
  EXPECT_EQ(Engine::controlDrawSet().count(hidden), 0u);
  EXPECT_EQ(Engine::controlDrawSet().size(), 3u);
}

// `RenderType` reaches the draw unchanged as its flags. The quad is centred on the position, so
// with size 2,2 the corners span 4..6 in x and 5..7 in y.
TEST_F(Drawing, PlainControlDrawsOneQuadWithItsPictureAndFlags) {
  cControl* c = shown("<c Visible='1' RenderType='0x21' position='5,6' size='2,2'/>");
  Engine::renderControl(c, *m_graphics);
  ASSERT_EQ(m_graphics->m_draws.size(), 1u);
  const RecordingGraphics::Draw& draw = m_graphics->m_draws[0];
  EXPECT_EQ(draw.texture, m_picture.get());
  EXPECT_EQ(draw.flags, 0x21u);
  EXPECT_EQ(draw.quad.corners[0].x, 4.0f);
  EXPECT_EQ(draw.quad.corners[3].y, 7.0f);
  EXPECT_EQ(draw.mesh, nullptr);
}

// 0.3125 × 4 frames = 1.25, so frame 1 (u0 0.25) is drawn first. Frame 2 (u0 0.5) is drawn over it
// with alpha 128.
TEST_F(Drawing, CrossFadeDrawsTheNextFrameOverTheCurrentOne) {
  cControl* c = shown("<c Visible='1' frames_count='4' anim_columns='4' DoubleAnimRender='1'/>");
  c->setAnimTime(0.3125f);
  Engine::renderControl(c, *m_graphics);
  ASSERT_EQ(m_graphics->m_draws.size(), 2u);
  EXPECT_EQ(m_graphics->m_draws[0].quad.u0, 0.25f);
  EXPECT_EQ(m_graphics->m_draws[1].quad.u0, 0.5f);
  EXPECT_EQ(m_graphics->m_draws[1].quad.corners[0].color >> 24, 128u);
}

// With `MultiSprites` alone the sprite list holds one quad. Adding the cross-fade leaves the list
// empty, so no draw is issued.
TEST_F(Drawing, MultiSpritesDrawTheSpriteListOnly) {
  cControl* multi = shown("<c Visible='1' MultiSprites='1'/>");
  Engine::renderControl(multi, *m_graphics);
  EXPECT_EQ(m_graphics->m_draws.size(), 1u);
  m_graphics->m_draws.clear();
  // With the cross-fade as well, the list keeps what it held: nothing.
  cControl* both = shown("<c Visible='1' MultiSprites='1' DoubleAnimRender='1'/>");
  Engine::renderControl(both, *m_graphics);
  EXPECT_TRUE(m_graphics->m_draws.empty());
}

// A control with a mesh hands over its mesh record, which carries the mesh and the picture,
// instead of a quad. `RenderType` again becomes the flags.
TEST_F(Drawing, ControlWithAMeshDrawsItsMeshRecord) {
  FakeMesh mesh(0);
  cControl* c = shown("<c Visible='1' RenderType='4'/>");
  c->setMesh(&mesh);
  Engine::renderControl(c, *m_graphics);
  ASSERT_EQ(m_graphics->m_draws.size(), 1u);
  EXPECT_EQ(m_graphics->m_draws[0].mesh, &c->getMeshItem());
  EXPECT_EQ(m_graphics->m_draws[0].mesh->mesh, &mesh);
  EXPECT_EQ(m_graphics->m_draws[0].mesh->texture, m_picture.get());
  EXPECT_EQ(m_graphics->m_draws[0].flags, 4u);
  // The mesh is detached before the stack `FakeMesh` dies, because the control is only freed later
  // in `TearDown`.
  c->setMesh(nullptr);
}

// The one-argument `renderControl` uses the current service. With none, no quad is built and the
// control stays dirty.
TEST_F(Drawing, WithoutAGraphicsServiceNothingIsDrawn) {
  m_graphics.reset();
  cControl* c = shown("<c Visible='1'/>");
  Engine::renderControl(c);
  EXPECT_TRUE(c->isDirty()) << "nothing asked for the quads";
}

// The control at x=2 has `deep='1'`, so it is drawn first and its corner 0 is at 1.5. The control
// at x=1 has `deep='2'` and follows with its corner at 0.5.
TEST_F(Drawing, TheServiceDrawsTheSetThroughTheCallback) {
  RecordingGraphics* service = m_graphics.get();
  ASSERT_EQ(Engine::iGraphics::instance(), service);
  shown("<c Visible='1' deep='2' position='1,0'/>");
  shown("<c Visible='1' deep='1' position='2,0'/>");
  // The one-argument `renderControl` draws through `iGraphics::instance()`, which is the recording
  // service here.
  Engine::drawControls(Engine::renderControl);
  ASSERT_EQ(service->m_draws.size(), 2u);
  EXPECT_EQ(service->m_draws[0].quad.corners[0].x, 1.5f);
  EXPECT_EQ(service->m_draws[1].quad.corners[0].x, 0.5f);
}

}  // namespace
}  // namespace ControlTest
