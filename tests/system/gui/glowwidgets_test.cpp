// Glowing buttons and check boxes: the pulse around their drawing and their
// anchored screen position.
#include <cmath>

#include "system/gui/glowbutton.h"
#include "system/gui/glowcheckbox.h"
#include "widget_fixture.h"

namespace SystemTest {
namespace {

using namespace Platform::Gfx;

using cGlowButton = WidgetFixture;

TEST_F(cGlowButton, GlowsAroundItsDrawingOnlyWhileSwitchedOn) {
  start();
  cRecordingDevice& device = record();
  ::cGlowButton play(1, xml("<layout>" + button("play", 10, 10) + "</layout>"), "play");
  device.forget();
  play.draw();
  // Without the glow nothing flushes the quad, so the test does. With the glow on, the draw below
  // reaches the device by itself.
  renderer()->flush();
  ASSERT_EQ(device.draws.size(), 1u);
  EXPECT_NE(device.draws[0].stage1ColorOp, TextureOp::Add);
  play.setGlow(true);
  // This is the same pulse as the plain glow at π/6, so the default glow colour and speed give the
  // same factor.
  play.update(static_cast<Float>(M_PI / 2 / 3));
  EXPECT_EQ(device.render(RenderState::TextureFactor), 0xFF7FE57Fu);
  device.forget();
  play.draw();
  ASSERT_EQ(device.draws.size(), 1u);
  EXPECT_EQ(device.draws[0].stage1ColorOp, TextureOp::Add);
  // Stage 1 is off again after the draw, so widgets drawn afterwards are not tinted.
  EXPECT_EQ(device.stage(1, TextureStageState::ColorOp), TextureOp::Disable);
}

TEST_F(cGlowButton, ItsScreenPositionIsTheAnchoredSpritePositionPlusTheOrigin) {
  start();
  g_screen_width = 960;
  g_screen_height = 640;
  ::cGlowButton corner(1, xml(R"(<l><b><button><out rect="0 0 8 8" position="10 20" anchor="2"/></button></b></l>)"),
                       "b");
  corner.setOrigin(Vector2(5, 5));
  Vector2 at(-1, -1);
  corner.getScreenPosition(at);
  // The expected point is 960 − 10 + 5 = 955 and 640 − 20 + 5 = 625 on the 960 × 640 screen.
  EXPECT_EQ(at, Vector2(955, 625));
  ::cGlowButton empty(2, xml("<l/>"), "b");
  at = Vector2(-1, -1);
  empty.getScreenPosition(at);
  // Without its element the button leaves the output vector untouched.
  EXPECT_EQ(at, Vector2(-1, -1));
}

using cGlowCheckBox = WidgetFixture;

TEST_F(cGlowCheckBox, GlowsAroundItsDrawingAndReportsItsPosition) {
  start();
  cRecordingDevice& device = record();
  ::cGlowCheckBox box(1, xml("<layout>" + button("speed", 30, 40) + "</layout>"), "speed");
  box.setGlow(true);
  box.update(0.0f);
  device.forget();
  box.draw();
  ASSERT_EQ(device.draws.size(), 1u);
  EXPECT_EQ(device.draws[0].stage1ColorOp, TextureOp::Add);
  box.setGlow(false);
  // Switching the glow off disables stage 1 immediately, without a draw.
  EXPECT_EQ(device.stage(1, TextureStageState::ColorOp), TextureOp::Disable);
  Vector2 at;
  box.getScreenPosition(at);
  EXPECT_EQ(at, Vector2(30, 40));
}

}  // namespace
}  // namespace SystemTest
