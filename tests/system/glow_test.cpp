// The glow: its pulse in the texture factor, the stage-1 add around the
// glowing part, and the added colour on screen.
#include <cmath>

#include "system/glow.h"
#include "system/gfxsprite.h"
#include "system_fixture.h"

namespace SystemTest {
namespace {

using namespace Platform::Gfx;

class cGlow : public SystemFixture {
 protected:
  void SetUp() override {
    SystemFixture::SetUp();
    start();
  }
};

// The expected factors fit colour × (1 + sin(3t)) / 2 with the alpha forced to 0xFF. At t = π/6
// the sine is 1, so red 0.5 × 255 truncates to 0x7F and green 0.9 × 255 to 0xE5.
TEST_F(cGlow, ThePulseSetsTheTextureFactorFromTheColourAndTheSine) {
  cRecordingDevice& device = record();
  ::cGlow glow(0.5f, 0.9f, 0.5f);
  glow.update(1.0f);
  // While the glow is off, update writes no texture-factor render state at all.
  EXPECT_TRUE(device.callsNamed("setRenderState " + std::to_string(RenderState::TextureFactor)).empty());
  glow.setOn(true);
  glow.update(static_cast<Float>(M_PI / 2 / 3));
  EXPECT_EQ(device.render(RenderState::TextureFactor), 0xFF7FE57Fu);
  // The phase is now 3 × π/2 = 3π/2, where the sine is −1, so (1 − 1) / 2 leaves only the 0xFF
  // alpha.
  glow.update(static_cast<Float>(M_PI / 3));
  EXPECT_EQ(device.render(RenderState::TextureFactor), 0xFF000000u);
  // Switching on again restarts the phase.
  glow.setOn(false);
  glow.setOn(true);
  // At phase 0 the sine is 0, giving half the colour: 127 / 2 truncates to 0x3F and 229.5 / 2 to
  // 0x72.
  glow.update(0.0f);
  EXPECT_EQ(device.render(RenderState::TextureFactor), 0xFF3F723Fu);
}

// The quads before beginDraw and after endDraw each form their own batch with stage 1 off. The two
// quads between them share one batch with stage 1 adding.
TEST_F(cGlow, OnlyTheQuadsBetweenBeginAndEndGlow) {
  cRecordingDevice& device = record();
  ::cGlow glow(1.0f, 0.0f, 0.0f);
  glow.setOn(true);
  renderer()->beginFrame();
  gfxQuad q;
  renderer()->addQuad(q);
  glow.beginDraw();
  renderer()->addQuad(q);
  renderer()->addQuad(q);
  glow.endDraw();
  renderer()->addQuad(q);
  renderer()->endFrame();
  ASSERT_EQ(device.draws.size(), 3u);
  EXPECT_EQ(device.draws[0].stage1ColorOp, TextureOp::Disable);
  EXPECT_EQ(device.draws[1].stage1ColorOp, TextureOp::Add);
  EXPECT_EQ(device.draws[1].quads(), 2u);
  EXPECT_EQ(device.draws[2].stage1ColorOp, TextureOp::Disable);
  // Stage 1 sums the result of stage 0 with the texture factor, so the pulse colour is added on
  // top of the textured quad.
  EXPECT_EQ(device.stage(1, TextureStageState::ColorArg1), TextureArg::Current);
  EXPECT_EQ(device.stage(1, TextureStageState::ColorArg2), TextureArg::TFactor);
}

TEST_F(cGlow, SwitchingOffInsideTheGlowingPartLeavesStageOneDisabled) {
  cRecordingDevice& device = record();
  ::cGlow glow(1.0f, 0.0f, 0.0f);
  glow.setOn(true);
  glow.beginDraw();
  renderer()->addQuad(gfxQuad());
  // Switching off flushes the pending quad with the add still set, then disables stage 1 at once.
  glow.setOn(false);
  EXPECT_EQ(device.draws.size(), 1u);
  EXPECT_EQ(device.draws[0].stage1ColorOp, TextureOp::Add);
  EXPECT_EQ(device.stage(1, TextureStageState::ColorOp), TextureOp::Disable);
  // Clearing the record leaves only what endDraw and beginDraw issue on a glow that is off, which
  // is nothing.
  device.forget();
  glow.endDraw();
  glow.beginDraw();
  EXPECT_TRUE(device.calls.empty());
}

// Destroying the glow flushes its quad and disables stage 1, so later draws do not add the factor.
TEST_F(cGlow, AGlowDestroyedWhileOnDisablesStageOne) {
  cRecordingDevice& device = record();
  {
    ::cGlow glow(1.0f, 0.0f, 0.0f);
    glow.setOn(true);
    glow.beginDraw();
    renderer()->addQuad(gfxQuad());
  }
  EXPECT_EQ(device.draws.size(), 1u);
  EXPECT_EQ(device.stage(1, TextureStageState::ColorOp), TextureOp::Disable);
}

TEST_F(cGlow, ItsElementGivesTheColourWithoutAlphaAndTheSpeed) {
  cRecordingDevice& device = record();
  ::cGlow glow(xml(R"(<glow color="80FF0000" speed="1"/>)"));
  glow.setOn(true);
  glow.update(static_cast<Float>(M_PI / 2));
  // The element's 0x80 alpha is dropped. At speed 1 and t = π/2 the sine is 1, which gives full
  // red.
  EXPECT_EQ(device.render(RenderState::TextureFactor), 0xFFFF0000u);
  ::cGlow fallback(xml("<glow/>"));
  fallback.setOn(true);
  fallback.update(static_cast<Float>(M_PI / 2 / 3));
  EXPECT_EQ(device.render(RenderState::TextureFactor), 0xFF7FE57Fu);
}

TEST_F(cGlow, TheGlowAddsItsColourOnScreen) {
  ::gfxSprite grey(xml(R"(<s rect="0 0 8 8" color="404040"/>)"));
  ::cGlow glow(0.5f, 0.0f, 1.0f);
  glow.setOn(true);
  glow.update(static_cast<Float>(M_PI / 2 / 3));
  renderer()->beginFrame();
  grey.drawAt(2, 2);
  glow.beginDraw();
  grey.drawAt(12, 2);
  glow.endDraw();
  grey.drawAt(22, 2);
  renderer()->endFrame();
  EXPECT_EQ(pixel(4, 4), 0x404040u);
  // Full factor (0.5, 0, 1) plus grey 0x40: red is 0x7F + 0x40 = 0xBF, green stays 0x40, and blue
  // saturates at 0xFF.
  EXPECT_EQ(pixel(14, 4), 0xBF40FFu);
  EXPECT_EQ(pixel(24, 4), 0x404040u);
}

}  // namespace
}  // namespace SystemTest
