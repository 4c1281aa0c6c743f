// The overlay's darkening read from its picture, and pictures painted into a
// copy of another against the frame that draws them as layers of their own,
// on the offscreen driver. The battle's frame with the shade against the one
// with the overlay drawn is in tests/game/hud (a window this small cannot
// hold a ring as wide as the pieces the renderer cuts).
#include "system/screenshade.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <memory>

#include "budget_limit.h"
#include "resource/hold_budget.h"
#include "resource/texture.h"
#include "system/gfxsprite.h"
#include "system/paintedpicture.h"
#include "system_fixture.h"
#include "test_images.h"

namespace SystemTest {
namespace {

// RGBA bytes of a w x h picture from a function of the pixel.
std::vector<std::uint8_t> picture(Int w, Int h, const std::function<std::array<std::uint8_t, 4>(Int, Int)>& at) {
  std::vector<std::uint8_t> rgba;
  for (Int y = 0; y < h; ++y)
    for (Int x = 0; x < w; ++x)
      for (std::uint8_t byte : at(x, y)) rgba.push_back(byte);
  return rgba;
}

class ScreenLayers : public SystemFixture {
 protected:
  // A darkening ring (black, clear in the middle, darkest at the corners),
  // a ground of many colours, a translucent stamp with a clear border and
  // a few pictures a shade or a painting must refuse.
  void SetUp() override {
    SystemFixture::SetUp();
    write("ring.png", TestSupport::pngOf(16, 12, picture(16, 12, [](Int x, Int y) {
                                           const Int edge = std::min({x, y, 15 - x, 11 - y});
                                           const std::uint8_t alpha =
                                               static_cast<std::uint8_t>(std::max(0, 4 - edge) * 40);
                                           return std::array<std::uint8_t, 4>{0, 0, 0, alpha};
                                         })));
    write(
        "ground.png",
        TestSupport::pngOf(
            64, 48, picture(64, 48, [](Int x, Int y) {
              const Int i = x + 64 * y;
              return std::array<std::uint8_t, 4>{std::uint8_t(i * 7), std::uint8_t(i * 13), std::uint8_t(i * 3), 0xFF};
            })));
    write("stamp.png", TestSupport::pngOf(8, 8, picture(8, 8, [](Int x, Int y) {
                                            const Bool border = x == 0 || y == 0 || x == 7 || y == 7;
                                            return std::array<std::uint8_t, 4>{0xF0, std::uint8_t(30 * x), 0x20,
                                                                               std::uint8_t(border ? 0 : 0x30 + 8 * y)};
                                          })));
    // Black, clear on the left and darkest on the right.
    write("ramp.png", TestSupport::pngOf(4, 4, picture(4, 4, [](Int x, Int) {
                                           return std::array<std::uint8_t, 4>{0, 0, 0, std::uint8_t(60 * x)};
                                         })));
    // As tall as two of the bands of rows a painting is made in.
    write("tall.png",
          TestSupport::pngOf(
              64, 2048, picture(64, 2048, [](Int x, Int y) {
                return std::array<std::uint8_t, 4>{std::uint8_t(x * 3), std::uint8_t(y), std::uint8_t(y >> 3), 0xFF};
              })));
    writePng("grey.png", 4, 4, 0x80202020u);
    writePng("seethrough.png", 4, 4, 0x80FFFFFFu);
    start();
  }

  std::vector<UInt> frame(const std::function<void()>& draw) {
    renderer()->beginFrame();
    renderer()->applyView();
    draw();
    renderer()->endFrame();
    std::vector<UInt> pixels;
    for (UInt y = 0; y < 48; ++y)
      for (UInt x = 0; x < 64; ++x) pixels.push_back(pixel(x, y));
    return pixels;
  }

  // The largest difference of a colour channel between two frames.
  static UInt largestDifference(const std::vector<UInt>& a, const std::vector<UInt>& b) {
    UInt largest = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
      for (UInt shift = 0; shift < 24; shift += 8)
        largest = std::max(largest, static_cast<UInt>(std::abs(static_cast<Int>((a[i] >> shift) & 0xFFu) -
                                                               static_cast<Int>((b[i] >> shift) & 0xFFu))));
    return largest;
  }
};

TEST_F(ScreenLayers, OnlyABlackPictureDrawnWithTheUsualBlendIsAShade) {
  struct Case {
    const char* layout;
    Bool shade;
  };
  const Case cases[] = {
      {R"(<s texture="ring.png" rect="0 0 16 12"/>)", true},
      {R"(<s texture="grey.png" rect="0 0 4 4"/>)", false},
      {R"(<s rect="0 0 4 4"/>)", false},
  };
  for (const Case& c : cases) EXPECT_EQ(!gfxScreenShade(::gfxSprite(xml(c.layout))).isEmpty(), c.shade) << c.layout;
  ::gfxSprite added(xml(R"(<s texture="ring.png" rect="0 0 16 12"/>)"));
  added.setBlend(Platform::Gfx::Blend::SrcAlpha, Platform::Gfx::Blend::One);
  EXPECT_TRUE(gfxScreenShade(added).isEmpty());
}

TEST_F(ScreenLayers, TheShadeLeavesWhatThePictureDrawnOverTheScreenLeaves) {
  ::gfxSprite ring(xml(R"(<s texture="ring.png" rect="0 0 16 12"/>)"));
  const gfxScreenShade shade(ring);
  // The middle is clear, the corners 160 of 255 dark; between two texel
  // centres the alpha is mixed linearly.
  EXPECT_FLOAT_EQ(shade.factor(0.5f, 0.5f), 1.0f);
  EXPECT_NEAR(shade.factor(0.0f, 0.0f), 1.0f - 160.0f / 255.0f, 1e-4f);
  EXPECT_NEAR(shade.factor(1.0f / 16.0f, 0.5f), 1.0f - 140.0f / 255.0f, 1e-4f);
  Float factor = 0.0f;
  EXPECT_TRUE(shade.isUniform(0.4f, 0.4f, 0.6f, 0.6f, factor));
  EXPECT_FLOAT_EQ(factor, 1.0f);
  EXPECT_FALSE(shade.isUniform(0.0f, 0.4f, 0.6f, 0.6f, factor));
}

// Far off the screen, on either side, the shade is its picture's edge.
TEST_F(ScreenLayers, FarOffTheScreenTheShadeIsItsEdge) {
  ::gfxSprite ramp(xml(R"(<s texture="ramp.png" rect="0 0 4 4"/>)"));
  const gfxScreenShade shade(ramp);
  ASSERT_FALSE(shade.isEmpty());
  const Float right = 1.0f - 180.0f / 255.0f;
  const struct {
    Float fx;
    Float expected;
  } cases[] = {{1e30f, right}, {3e9f, right}, {-1e30f, 1.0f}, {-3e9f, 1.0f}};
  for (const auto& c : cases) {
    EXPECT_NEAR(shade.factor(c.fx, 0.5f), c.expected, 1e-4f) << c.fx;
    Float factor = 0.0f;
    EXPECT_TRUE(shade.isUniform(c.fx, 0.2f, c.fx * 2.0f, 0.8f, factor)) << c.fx;
    EXPECT_NEAR(factor, c.expected, 1e-4f) << c.fx;
  }
}

// The copy is made a band of rows at a time: on the tall picture, stamps
// across the border of two bands (its row 1024, the screen's row 24) too.
TEST_F(ScreenLayers, APaintedPictureShowsWhatItAndTheLayerShowed) {
  struct Case {
    const char* ground;
    std::vector<Vector2> places;
  };
  const Case cases[] = {
      // All within the ground, which starts half a pixel before (3, 2).
      {R"(<s texture="ground.png" rect="0 0 64 48" position="3 2"/>)",
       {{5.0f, 4.0f}, {20.0f, 9.0f}, {50.0f, 35.0f}, {3.0f, 30.0f}, {8.5f, 20.25f}}},
      {R"(<s texture="tall.png" rect="0 0 64 2048" position="0 -1000"/>)",
       {{4.0f, 20.0f}, {20.0f, 21.5f}, {36.0f, 23.25f}, {50.0f, 17.0f}}},
  };
  ::gfxSprite stamp(xml(R"(<s texture="stamp.png" rect="0 0 8 8"/>)"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ground);
    ::gfxSprite ground(xml(c.ground));
    gfxPaintedPicture painted(ground);
    ASSERT_FALSE(painted.isEmpty());
    for (const Vector2& at : c.places) EXPECT_TRUE(painted.paint(stamp, at.x, at.y, 1.0f));
    const std::unique_ptr<Engine::cTexture> texture = painted.makeTexture();
    ASSERT_NE(texture, nullptr);

    const std::vector<UInt> layered = frame([&] {
      ground.draw();
      for (const Vector2& at : c.places) stamp.drawAt(at.x, at.y);
    });
    const std::vector<UInt> baked = frame([&] {
      ground.useTexture(texture.get());
      ground.draw();
      ground.useTexture(nullptr);
    });
    EXPECT_LE(largestDifference(layered, baked), 1u);
    EXPECT_GT(largestDifference(layered, frame([&] { ground.draw(); })), 20u) << "the stamps show";
  }
}

TEST_F(ScreenLayers, APictureThatLetsThroughOrABlendThatAddsIsNotPainted) {
  ::gfxSprite seethrough(xml(R"(<s texture="seethrough.png" rect="0 0 4 4"/>)"));
  EXPECT_TRUE(gfxPaintedPicture(seethrough).isEmpty());
  ::gfxSprite ground(xml(R"(<s texture="ground.png" rect="0 0 64 48"/>)"));
  ::gfxSprite stamp(xml(R"(<s texture="stamp.png" rect="0 0 8 8"/>)"));
  stamp.setBlend(Platform::Gfx::Blend::SrcAlpha, Platform::Gfx::Blend::One);
  gfxPaintedPicture painted(ground);
  EXPECT_FALSE(painted.paint(stamp, 4.0f, 4.0f, 1.0f));
}

// The 64 x 48 ground's copy is 12288 bytes, held while the copy lives; one
// byte short, no copy is made and the one line names the ground's picture.
TEST_F(ScreenLayers, APaintedCopyHoldsItsBytesWhileItLivesAndPastTheBudgetIsNotMade) {
  const struct {
    Engine::cHoldBudget::Bytes room;
    Bool made;
  } cases[] = {{12288, true}, {12287, false}};
  ::gfxSprite ground(xml(R"(<s texture="ground.png" rect="0 0 64 48"/>)"));
  ::gfxSprite stamp(xml(R"(<s texture="stamp.png" rect="0 0 8 8"/>)"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.room);
    gfxPaintedPicture painted(ground);
    ASSERT_TRUE(painted.paint(stamp, 4.0f, 4.0f, 1.0f));
    const Engine::cHoldBudget::Bytes before = Engine::cHoldBudget::instance().held();
    TestSupport::BudgetLimit limit(before + c.room);
    forgetLog();
    std::unique_ptr<Engine::cTexture> texture = painted.makeTexture();
    EXPECT_EQ(texture != nullptr, c.made);
    const std::vector<std::string> lines = m_log->lines();
    if (c.made) {
      EXPECT_EQ(Engine::cHoldBudget::instance().held(), before + 12288);
      EXPECT_TRUE(lines.empty());
      texture.reset();
    } else {
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0].rfind("(WW) 'painted copy of ground.png' is not loaded: its 12288 bytes", 0), 0u) << lines[0];
    }
    EXPECT_EQ(Engine::cHoldBudget::instance().held(), before);
  }
}

// A shaded quad is cut into pieces only where it shows: a sprite as large as
// a file may make it costs the pieces over the screen, not over itself.
TEST_F(ScreenLayers, AShadedQuadIsCutOnlyWhereItIsOnTheScreen) {
  const struct {
    Float left, top, right, bottom;
    UInt most;
  } cases[] = {
      {0.0f, 0.0f, 64.0f, 48.0f, 4},
      {-8192.0f, -8192.0f, 8192.0f, 8192.0f, 4},
      {-8192.0f, -100.0f, 8192.0f, 148.0f, 4},
      {100.0f, 100.0f, 16484.0f, 16484.0f, 0},
  };
  ::gfxSprite ring(xml(R"(<s texture="ring.png" rect="0 0 16 12"/>)"));
  const gfxScreenShade shade(ring);
  ASSERT_FALSE(shade.isEmpty());
  cRecordingDevice& recorder = record();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << " " << c.top << " " << c.right << " " << c.bottom);
    recorder.forget();
    renderer()->beginFrame();
    renderer()->applyView();
    renderer()->setShade(&shade);
    gfxQuad quad;
    const Float xs[4] = {c.left, c.right, c.left, c.right};
    const Float ys[4] = {c.top, c.top, c.bottom, c.bottom};
    for (Int i = 0; i < 4; ++i) {
      quad.vertices[i].x = xs[i];
      quad.vertices[i].y = ys[i];
      quad.vertices[i].colour = 0xFFFFFFFFu;
    }
    renderer()->addQuad(quad);
    renderer()->setShade(nullptr);
    renderer()->endFrame();
    UInt quads = 0;
    for (const DrawRecord& d : recorder.draws) quads += d.quads();
    EXPECT_LE(quads, c.most);
    if (c.most > 0) {
      EXPECT_GT(quads, 0u);
    }
  }
}

}  // namespace
}  // namespace SystemTest
