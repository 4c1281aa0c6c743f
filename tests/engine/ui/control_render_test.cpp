// Frame timing, cross-fades and the quads a control builds from its state.
#include <cmath>

#include "control_fixture.h"

namespace ControlTest {
namespace {

using Engine::cControl;
using Engine::QuadDesc;

// Exposes the explicit frame list and counts the hooks and rebuilds.
class Probe : public cControl {
 public:
  // Forwards the parent, so a non-null parent makes this a child control.
  explicit Probe(cView* parent) : cControl(parent) {}
  // Counts end-of-animation hook calls. A non-looping time past the end should fire it exactly
  // once.
  void hookA() override { ++m_hooks; }
  // Counts each quad rebuild and still builds the quad through the base class.
  void render(QuadDesc& quad, UInt frame, Float weight) override {
    ++m_renders;
    cControl::render(quad, frame, weight);
  }
  // Writes the members directly, so the test marks the control dirty or changes the frame before
  // reading a quad.
  void frames(const std::vector<Engine::AnimFrame>& list, Vector2 frame_size) {
    m_animframe_list = list;
    m_frame_size = frame_size;
  }
  // Sets the control's own transparency without notifying children; `onTransparencyChanged` does
  // that separately.
  void setOwnTransparency(Float value) { m_transparency = value; }
  int m_hooks = 0;
  int m_renders = 0;
};

// The top byte of corner 0's colour, used as its alpha.
UInt alphaOf(const QuadDesc& quad) { return quad.corners[0].color >> 24; }

class Rendering : public Controls {
 protected:
  Probe* probe(const std::string& element) {
    auto* p = adopt(new Probe(nullptr));
    load(p, element);
    return p;
  }
};

TEST_F(Rendering, FrameFollowsTheAnimationTime) {
  Probe* c = probe("<c frames_count='4' anim_columns='4'/>");
  const std::pair<Float, UInt> cases[] = {{0.0f, 0}, {0.25f, 1}, {0.999f, 3}, {1.0f, 3}, {7.0f, 3}, {-1.0f, 0}};
  for (const auto& [time, frame] : cases) {
    c->setAnimTime(time);
    EXPECT_EQ(c->getFrame(), frame) << time;
  }
  c->setFrame(2);
  EXPECT_EQ(c->getAnimTime(), 0.5f);
  c->refresh();
  c->setFrame(2);
  EXPECT_FALSE(c->isDirty()) << "the current frame changes nothing";
  c->setFrame(9);
  EXPECT_EQ(c->getAnimTime(), 1.0f) << "clamped to the length";
}

// Reading the quad twice checks that the wrap happens and the hook fires on one rebuild only, not
// on every call. A looping time wraps into 0..1, e.g. 2.5 becomes 0.5 and -0.25 becomes 0.75,
// while 1.0 stays put. A non-looping time is clamped, and only running past the end calls the
// hook.
TEST_F(Rendering, RefreshWrapsTheTimeAndCallsTheEndHookOnce) {
  struct Case {
    const char* loop;
    Float time;
    Float wrapped;
    int hooks;
  };
  const Case cases[] = {
      {"1", 2.5f, 0.5f, 0}, {"1", -0.25f, 0.75f, 0}, {"1", 1.0f, 1.0f, 0},
      {"0", 2.5f, 1.0f, 1}, {"0", -0.25f, 0.0f, 0},  {"0", 1.0f, 1.0f, 0},
  };
  for (const Case& k : cases) {
    Probe* c = probe(std::string("<c anim_loop='") + k.loop + "'/>");
    c->setAnimTime(k.time);
    c->getSprite();
    c->getSprite();
    EXPECT_FLOAT_EQ(c->getAnimTime(), k.wrapped) << k.loop << " " << k.time;
    EXPECT_EQ(c->m_hooks, k.hooks) << k.loop << " " << k.time;
  }
}

// With 4 columns and 2 rows, frame 5 is column 1 of row 1, so u runs 0.25..0.5 and v runs 0.5..1.
// Mirroring in x swaps u0 and u1 and leaves v alone.
TEST_F(Rendering, GridFramesCutThePictureAndMirror) {
  Probe* c = probe("<c frames_count='8' anim_columns='4' anim_rows='2'/>");
  c->setFrame(5);
  QuadDesc quad = c->getSprite();
  EXPECT_EQ(quad.u0, 0.25f);
  EXPECT_EQ(quad.u1, 0.5f);
  EXPECT_EQ(quad.v0, 0.5f);
  EXPECT_EQ(quad.v1, 1.0f);
  c->setInverceX(true);
  quad = c->getSprite();
  EXPECT_EQ(quad.u0, 0.5f);
  EXPECT_EQ(quad.u1, 0.25f);
  EXPECT_EQ(quad.v0, 0.5f);
}

// A size of 64 over a tile of 16 repeats the picture 4 times on each axis. The render type gains
// the `Mirror` flag.
TEST_F(Rendering, TilingRepeatsTheTextureOverTheSize) {
  Probe* c = probe("<c size='64,64' tile='16,16'/>");
  const QuadDesc& quad = c->getSprite();
  EXPECT_EQ(quad.u0, 0.0f);
  EXPECT_EQ(quad.u1, 4.0f);
  EXPECT_EQ(quad.v0, 0.0f);
  EXPECT_EQ(quad.v1, 4.0f);
  EXPECT_EQ(c->getRenderType() & Engine::QuadFlag::Mirror, Engine::QuadFlag::Mirror);
}

// Corners are centred on the position: x = 100 ± 10 and y = 100 ± 5. `alpha='1'` replaces the 0x80
// alpha byte of the colour with 0xFF.
TEST_F(Rendering, CornersAreCentredOnThePositionAndTurned) {
  Probe* c = probe("<c Visible='1' position='100,100' size='20,10' color='80FF0000' alpha='1'/>");
  QuadDesc quad = c->getSprite();
  const Float straight[4][2] = {{90, 95}, {110, 95}, {90, 105}, {110, 105}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(quad.corners[i].x, straight[i][0]);
    EXPECT_EQ(quad.corners[i].y, straight[i][1]);
    EXPECT_EQ(quad.corners[i].color, 0xFFFF0000u);
  }
  c->setAngle(90);
  quad = c->getSprite();
  const Float turned[4][2] = {{95, 110}, {95, 90}, {105, 110}, {105, 90}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(quad.corners[i].x, turned[i][0], 1e-4) << i;
    EXPECT_NEAR(quad.corners[i].y, turned[i][1], 1e-4) << i;
    // Just inside each turned corner is inside the control.
    const Vector2 inward = Vector2(quad.corners[i].x, quad.corners[i].y).scaledBy(0.99f) + Vector2(1, 1);
    EXPECT_TRUE(c->containsPoint(inward)) << i;
  }
}

// A parent transparency of 0.5 gives each child corner alpha 0x80. `setOwnTransparency` tells no
// one about the change, so `onTransparencyChanged` is what carries the new value to the child.
TEST_F(Rendering, RootTransparencyScalesEveryCornersAlpha) {
  Probe* parent = probe("<c/>");
  parent->setOwnTransparency(0.5f);
  auto* child = new Probe(parent);
  const QuadDesc& quad = child->getSprite();
  for (const auto& corner : quad.corners) EXPECT_EQ(corner.color, 0x80FFFFFFu);
  child->refresh();
  parent->setOwnTransparency(1.0f);
  parent->onTransparencyChanged();
  EXPECT_EQ(child->getSprite().corners[3].color, 0xFFFFFFFFu) << "a transparency change reaches the children";
}

// With 4 frames, time 0.3125 is frame 1 and 0.9375 is frame 3. The next frame after frame 3 is
// frame 0 when looping, but stays frame 3 (u0 0.75) without looping. At time 0 the next quad has
// alpha 0.
TEST_F(Rendering, CrossFadeWeightsFollowTheTimeInTheFrame) {
  struct Case {
    const char* loop;
    Float time;
    Float u_now;
    UInt alpha_now;
    Float u_next;
    UInt alpha_next;
  };
  const Case cases[] = {
      {"1", 0.3125f, 0.25f, 255, 0.5f, 128},
      {"1", 0.9375f, 0.75f, 128, 0.0f, 255},
      {"0", 0.9375f, 0.75f, 128, 0.75f, 255},
      {"1", 0.0f, 0.0f, 255, 0.25f, 0},
  };
  for (const Case& k : cases) {
    Probe* c = probe(std::string("<c Visible='1' frames_count='4' anim_columns='4' DoubleAnimRender='1' anim_loop='") + k.loop +
                     "'/>");
    c->setAnimTime(k.time);
    const QuadDesc now = c->getSprite();
    const QuadDesc& next = c->getNextSprite();
    EXPECT_EQ(now.u0, k.u_now) << k.time;
    EXPECT_EQ(alphaOf(now), k.alpha_now) << k.time;
    EXPECT_EQ(next.u0, k.u_next) << k.time;
    EXPECT_EQ(alphaOf(next), k.alpha_next) << k.time;
  }
}

// With the cross-fade, the sprite list is left empty. `getSprite` then returns the same plain quad
// object on every call.
TEST_F(Rendering, CrossFadeWithMultiSpritesLeavesTheSpritesAsTheyWere) {
  Probe* c = probe("<c frames_count='4' anim_columns='4' DoubleAnimRender='1' MultiSprites='1'/>");
  c->setAnimTime(0.3125f);
  EXPECT_TRUE(c->getSprites().empty());
  EXPECT_EQ(c->getNextSprite().u0, 0.5f);
  EXPECT_EQ(&c->getSprite(), &c->getSprite()) << "the plain quad stands in for a missing sprite";
}

// The single sprite is frame 3, so u0 is 0.75, and `getSprite` returns a reference to that very
// element.
TEST_F(Rendering, MultiSpritesHoldExactlyOneQuad) {
  Probe* c = probe("<c frames_count='4' anim_columns='4' MultiSprites='1' size='8,8'/>");
  c->setFrame(3);
  const std::vector<QuadDesc>& sprites = c->getSprites();
  ASSERT_EQ(sprites.size(), 1u);
  EXPECT_EQ(sprites[0].u0, 0.75f);
  EXPECT_EQ(&c->getSprite(), &sprites[0]);
}

// The control's 64×32 size over the 32×16 frame size scales every frame by 2. Frame 0's 32×16
// rectangle becomes 64×32 around (100,100). Frame 1's offset (4,2) scaled by 2 moves corner 0 from
// (68,84) to (60,80).
TEST_F(Rendering, ExplicitFramesPlaceTheirRectangleAroundThePosition) {
  Probe* c = probe("<c position='100,100' size='64,32' frames_count='2' anim_columns='2'/>");
  c->frames({{Vector2(0, 0), Rect(0, 0, 32, 16)}, {Vector2(4, 2), Rect(32, 0, 64, 16)}}, Vector2(32, 16));
  c->markDirty(false);
  QuadDesc quad = c->getSprite();
  const Float expected[4][2] = {{68, 84}, {132, 84}, {68, 116}, {132, 116}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(quad.corners[i].x, expected[i][0]);
    EXPECT_EQ(quad.corners[i].y, expected[i][1]);
  }
  // The offset shifts the frame, scaled like its size.
  c->setFrame(1);
  quad = c->getSprite();
  EXPECT_EQ(quad.corners[0].x, 60.0f);
  EXPECT_EQ(quad.corners[0].y, 80.0f);
}

// With looping, frame 3 of a 2-entry list wraps to entry 1, a 6×6 rectangle at scale 1. Its corner
// 3 is then at x = 3. Without looping, frame 2 holds the last entry, which is the same rectangle.
TEST_F(Rendering, FramePastTheExplicitListIsWrappedOrHeld) {
  Probe* looping = probe("<c frames_count='4' anim_columns='4' size='10,10'/>");
  looping->frames({{Vector2(), Rect(0, 0, 2, 2)}, {Vector2(), Rect(0, 0, 6, 6)}}, Vector2(10, 10));
  looping->setFrame(3);
  EXPECT_EQ(looping->getSprite().corners[3].x, 3.0f) << "frame 3 of 2 wraps to 1";
  Probe* held = probe("<c frames_count='4' anim_columns='4' anim_loop='0' size='10,10'/>");
  held->frames({{Vector2(), Rect(0, 0, 2, 2)}, {Vector2(), Rect(0, 0, 6, 6)}}, Vector2(10, 10));
  held->setFrame(2);
  EXPECT_EQ(held->getSprite().corners[3].x, 3.0f) << "without looping the last frame holds";
}

// With every count and the length at 0, the control falls back to a single frame at time 0
// covering the whole picture.
TEST_F(Rendering, DegenerateTimingGivesOneFrameWithoutDividingByZero) {
  Probe* c = probe("<c anim_length='0' frames_count='0' anim_columns='0' anim_rows='0' DoubleAnimRender='1'/>");
  c->setAnimTime(0.5f);
  const QuadDesc quad = c->getSprite();
  EXPECT_EQ(c->getFrame(), 0u);
  EXPECT_EQ(c->getAnimTime(), 0.0f);
  EXPECT_EQ(quad.u0, 0.0f);
  EXPECT_EQ(quad.u1, 1.0f);
  EXPECT_TRUE(std::isfinite(c->getNextSprite().u0));
}

// Repeated reads, setting an unchanged size and changing only the render type trigger no rebuild.
// A new size does, on the next read. `markDirty(true)` rebuilds at once, without a read.
TEST_F(Rendering, QuadsAreRebuiltOnlyWhenSomethingChanged) {
  Probe* c = probe("<c size='8,8'/>");
  c->getSprite();
  c->getSprite();
  c->setSize(Vector2(8, 8));
  c->setRenderType(3);
  c->getSprite();
  EXPECT_EQ(c->m_renders, 1);
  c->setSize(Vector2(9, 8));
  c->getSprite();
  EXPECT_EQ(c->m_renders, 2);
  c->markDirty(true);
  EXPECT_EQ(c->m_renders, 3);
}

}  // namespace
}  // namespace ControlTest
