// A picture's clear middle: the bands as layouts give them, the pieces
// drawn around them (the same pixels as the whole quad, fewer filled) and
// whether an opaque sprite covers the screen; a picture drawn around a hole
// that an opaque panel covers, squares left under the panel's corners.
#include "system/clearbands.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "system/gfxsprite.h"
#include "system_fixture.h"
#include "test_images.h"

namespace SystemTest {
namespace {

// Going by these cases, five numbers make one band: a frame, then left, top, width and height.
// That is why "0 10 4 8 4" counts as wider than 16 (10 + 8 = 18). Any bad band empties the whole
// result rather than dropping only that band. The bands of one frame must touch: in the third case
// frame 2 runs from y 4 to 6, then from y 6 to 8.
TEST(ClearBands, TheTextGivesStackedBandsOrNone) {
  struct Case {
    const wchar_t* text;
    std::size_t bands;
  };
  const Case cases[] = {
      {L"", 0},
      {L"0 4 4 8 4", 1},
      {L"2 4 4 8 2 2 3 6 10 2 0 1 1 2 2", 3},
      {L"0 4 4 8", 0},           // a number short
      {L"0 4 4 8 4 x", 0},       // not a number
      {L"0 4 4 8 4 0 4 9 8 2", 0},  // a gap between the bands of a frame
      {L"0 10 4 8 4", 0},        // wider than the frame
      {L"0 4 4 0 4", 0},         // empty
      {L"-1 4 4 8 4", 0},
  };
  // 16 and 12 are the frame's width and height, which each band is checked against.
  for (const Case& c : cases) EXPECT_EQ(parseClearBands(c.text, 16.0f, 12.0f).size(), c.bands) << c.text;
}

// A frame number beyond the Ints names the last frame there could be, never
// a negative one.
TEST(ClearBands, AFrameBeyondTheIntsIsTheLargest) {
  // 2147483648 is one past the largest 32-bit signed value, and 1e30 is written as a float. Both
  // must clamp to the top of Int instead of wrapping round.
  for (const wchar_t* text : {L"2147483648 4 4 8 4", L"1e30 4 4 8 4"}) {
    const std::vector<gfxClearBand> bands = parseClearBands(text, 16.0f, 12.0f);
    ASSERT_EQ(bands.size(), 1u) << text;
    EXPECT_EQ(bands[0].frame, std::numeric_limits<Int>::max()) << text;
  }
}

TEST(ClearBands, PiecesCoverTheFrameButItsBandsOnce) {
  // Frame 1 gets two stacked bands: x 4 to 12 by y 2 to 5, and x 5 to 11 by y 5 to 9. Frame 0 has
  // none, so it gets no pieces at all.
  const std::vector<gfxClearBand> bands = parseClearBands(L"1 4 2 8 3 1 5 5 6 4", 16.0f, 12.0f);
  ASSERT_EQ(bands.size(), 2u);
  EXPECT_TRUE(framePieces(bands, 0, 16.0f, 12.0f).empty());
  const std::vector<Rect> pieces = framePieces(bands, 1, 16.0f, 12.0f);
  // Each pixel of the frame: in exactly one piece, or in a band.
  for (Int y = 0; y < 12; ++y)
    for (Int x = 0; x < 16; ++x) {
      // Sampling at pixel centres with strict comparisons stops the integer edges that
      // neighbouring pieces share from counting twice.
      const Float px = static_cast<Float>(x) + 0.5f, py = static_cast<Float>(y) + 0.5f;
      Int covered = 0;
      for (const Rect& p : pieces) covered += px > p.left && px < p.right && py > p.top && py < p.bottom;
      Bool clear = false;
      for (const gfxClearBand& b : bands)
        clear = clear || (px > b.area.left && px < b.area.right && py > b.area.top && py < b.area.bottom);
      // Zero for a band pixel and exactly one elsewhere means the pieces neither overlap nor leave
      // a gap.
      EXPECT_EQ(covered, clear ? 0 : 1) << x << "," << y;
    }
}

TEST(ClearBands, ANotchedHoleLeavesSquaresAtItsCorners) {
  // Here the Rect reads as left, top, right, bottom, so the hole spans x 2 to 14 and y 1 to 11. A
  // notch of 3 cuts a 3 by 3 square from each corner and leaves three bands: x 5 to 11 above y 4,
  // the full width from y 4 to 8, and x 5 to 11 below y 8.
  const std::vector<gfxClearBand> bands = notchedHole(Rect(2.0f, 1.0f, 14.0f, 11.0f), 3.0f);
  ASSERT_EQ(bands.size(), 3u);
  const std::vector<Rect> pieces = framePieces(bands, 0, 16.0f, 12.0f);
  for (Int y = 0; y < 12; ++y)
    for (Int x = 0; x < 16; ++x) {
      const Bool in_x = x >= 2 && x < 14, in_y = y >= 1 && y < 11;
      // With left 2, right 14, top 1 and bottom 11, the corner squares are x < 5 or x >= 11 on
      // rows y < 4 or y >= 8.
      const Bool notch = (x < 5 || x >= 11) && (y < 4 || y >= 8);
      const Float px = static_cast<Float>(x) + 0.5f, py = static_cast<Float>(y) + 0.5f;
      Int covered = 0;
      for (const Rect& p : pieces) covered += px > p.left && px < p.right && py > p.top && py < p.bottom;
      EXPECT_EQ(covered, in_x && in_y && !notch ? 0 : 1) << x << "," << y;
    }
  // A notch of 0 cuts nothing, so the hole stays a single band.
  EXPECT_EQ(notchedHole(Rect(2.0f, 1.0f, 14.0f, 11.0f), 0.0f).size(), 1u);
  // Nothing left between the squares.
  EXPECT_TRUE(notchedHole(Rect(2.0f, 1.0f, 8.0f, 11.0f), 3.0f).empty());
  // A left edge of 8 past a right edge of 2 gives no band, even with no notch.
  EXPECT_TRUE(notchedHole(Rect(8.0f, 1.0f, 2.0f, 11.0f), 0.0f).empty());
}

// SetUp writes both textures, and each test then calls start() itself;
// AnOpaquePictureOverTheWholeScreenCoversIt writes one more texture before doing so.
class ClearSprite : public SystemFixture {
 protected:
  // A 16 x 12 frame: a ring of colours three texels wide, half of them
  // translucent, around a transparent middle.
  void SetUp() override {
    SystemFixture::SetUp();
    std::vector<std::uint8_t> rgba;
    for (Int y = 0; y < 12; ++y)
      for (Int x = 0; x < 16; ++x) {
        // The band "4 4 8 4" used below lies inside the transparent middle (x 3 to 12, y 3 to 8),
        // so skipping it leaves out only texels of alpha 0. The alternating 0xFF and 0x60 alpha
        // makes the ring's blending count in the comparison.
        const Bool ring = x < 3 || x >= 13 || y < 3 || y >= 9;
        const std::uint8_t alpha = ring ? ((x + y) % 2 ? 0xFF : 0x60) : 0x00;
        for (std::uint8_t byte : {std::uint8_t(ring ? 40 * x : 0), std::uint8_t(ring ? 20 * y : 0),
                                  std::uint8_t(ring ? 0xC0 : 0), alpha})
          rgba.push_back(byte);
      }
    write("ring.png", TestSupport::pngOf(16, 12, rgba));
    std::vector<std::uint8_t> ground;
    // Every ground texel has alpha 0xFF and colour bytes that change with the index, so a
    // misplaced or missing piece shows up as a different pixel.
    for (Int i = 0; i < 64 * 48; ++i)
      for (std::uint8_t byte : {std::uint8_t(i * 7), std::uint8_t(i * 13), std::uint8_t(i * 3), std::uint8_t(0xFF)})
        ground.push_back(byte);
    write("ground.png", TestSupport::pngOf(64, 48, ground));
  }

  // Draws the ground, then the ring at 3, 2 with the given sizing arguments, and returns the 64 by
  // 48 result row by row, at index y * 64 + x.
  std::vector<UInt> frameOf(::gfxSprite& ring) {
    ::gfxSprite ground(xml(R"(<s texture="ground.png" rect="0 0 64 48"/>)"));
    renderer()->beginFrame();
    ground.drawAt(0.0f, 0.0f);
    ring.drawTransformed(3.0f, 2.0f, 0.0f, 3.7f, 3.3f);
    renderer()->flush();
    renderer()->endFrame();
    std::vector<UInt> pixels;
    for (UInt y = 0; y < 48; ++y)
      for (UInt x = 0; x < 64; ++x) pixels.push_back(pixel(x, y));
    return pixels;
  }
};

TEST_F(ClearSprite, DrawnAroundItsClearMiddleItGivesTheSamePixels) {
  start();
  ::gfxSprite whole(xml(R"(<s texture="ring.png" rect="0 0 16 12" use_filter="1"/>)"));
  ::gfxSprite framed(xml(R"(<s texture="ring.png" rect="0 0 16 12" use_filter="1" clear="0 4 4 8 4"/>)"));
  // Because filtering is on, equal frames also show that the cut edges sample just as the whole
  // quad does.
  const std::vector<UInt> expected = frameOf(whole);
  const std::vector<UInt> drawn = frameOf(framed);
  ASSERT_EQ(drawn.size(), expected.size());
  Int different = 0;
  for (std::size_t i = 0; i < drawn.size(); ++i) different += drawn[i] != expected[i];
  EXPECT_EQ(different, 0);
}

TEST_F(ClearSprite, OnlyTheFrameAroundTheMiddleIsHandedOver) {
  start();
  record();
  struct Case {
    const char* xml;
    UInt quads;
  };
  // Each quad is 4 vertices. The band "4 4 8 4" in a 16 by 12 frame leaves four pieces (above,
  // left, right and below it). A flip, another frame's band, or no band at all gives the single
  // whole quad.
  const Case cases[] = {
      {R"(<s texture="ring.png" rect="0 0 16 12" clear="0 4 4 8 4"/>)", 4},
      {R"(<s texture="ring.png" rect="0 0 16 12"/>)", 1},
      // Flipped, or blended so that a clear texel darkens: whole.
      {R"(<s texture="ring.png" rect="0 0 16 12" clear="0 4 4 8 4" flip_h="1"/>)", 1},
      // The bands of another frame.
      {R"(<s texture="ring.png" rect="0 0 16 12" clear="1 4 4 8 4"/>)", 1},
  };
  for (const Case& c : cases) {
    ::gfxSprite s(xml(c.xml));
    m_recorder->forget();
    s.drawTransformed(0.0f, 0.0f, 0.0f, 2.0f, 0.0f);
    renderer()->flush();
    ASSERT_EQ(m_recorder->draws.size(), 1u) << c.xml;
    EXPECT_EQ(m_recorder->draws.back().vertexCount, 4 * c.quads) << c.xml;
  }
  ::gfxSprite multiplied(xml(R"(<s texture="ring.png" rect="0 0 16 12" clear="0 4 4 8 4"/>)"));
  // DestColor by Zero multiplies the screen by the texture, so a transparent-black middle texel
  // would darken what lies under it. Skipping that texel would change the picture, which is why
  // one whole quad of 4 vertices is expected.
  multiplied.setBlend(Platform::Gfx::Blend::DestColor, Platform::Gfx::Blend::Zero);
  m_recorder->forget();
  multiplied.drawTransformed(0.0f, 0.0f, 0.0f, 2.0f, 0.0f);
  renderer()->flush();
  ASSERT_EQ(m_recorder->draws.size(), 1u);
  EXPECT_EQ(m_recorder->draws.back().vertexCount, 4u);
  // Turned: whole.
  m_recorder->forget();
  ::gfxSprite turned(xml(R"(<s texture="ring.png" rect="0 0 16 12" clear="0 4 4 8 4"/>)"));
  // The third argument turns the sprite; at 0.5 the pieces are not used either.
  turned.drawTransformed(0.0f, 0.0f, 0.5f, 2.0f, 0.0f);
  renderer()->flush();
  ASSERT_EQ(m_recorder->draws.size(), 1u);
  EXPECT_EQ(m_recorder->draws.back().vertexCount, 4u);
}

TEST_F(ClearSprite, DrawnAroundAHoleItGivesTheSamePixelsOutsideItAndNoneInside) {
  start();
  // Draws the centred ground through the given call and returns the frame row by row.
  const auto frame = [this](const std::function<void(::gfxSprite&)>& draw) {
    ::gfxSprite ground(xml(R"(<s texture="ground.png" rect="0 0 64 48" hotspot="32 24" anchor="4"/>)"));
    renderer()->beginFrame();
    draw(ground);
    renderer()->endFrame();
    std::vector<UInt> pixels;
    for (UInt y = 0; y < 48; ++y)
      for (UInt x = 0; x < 64; ++x) pixels.push_back(pixel(x, y));
    return pixels;
  };
  const std::vector<UInt> whole = frame([](::gfxSprite& s) { s.draw(); });
  // drawAround leaves out the hole x 10 to 40, y 8 to 30, but still draws 4 by 4 squares at its
  // corners.
  const std::vector<UInt> around = frame([](::gfxSprite& s) { s.drawAround(Rect(10.0f, 8.0f, 40.0f, 30.0f), 4.0f); });
  ASSERT_EQ(around.size(), whole.size());
  Int different = 0, left_out = 0;
  for (UInt y = 0; y < 48; ++y)
    for (UInt x = 0; x < 64; ++x) {
      // The corner squares for a notch of 4 are x < 14 or x >= 36 on rows y < 12 or y >= 26.
      const Bool notch = (x < 14 || x >= 36) && (y < 12 || y >= 26);
      const Bool hole = x >= 10 && x < 40 && y >= 8 && y < 30 && !notch;
      const std::size_t i = y * 64 + x;
      if (hole)
        left_out += around[i] == 0u;
      else
        different += around[i] != whole[i];
    }
  EXPECT_EQ(different, 0);
  // The hole is 30 by 22 = 660 pixels, less four squares of 4 by 4 (64), so 596 pixels must read
  // 0.
  EXPECT_EQ(left_out, 30 * 22 - 4 * 4 * 4);
}

TEST_F(ClearSprite, OnlyThePiecesAroundAHoleAreHandedOver) {
  start();
  record();
  struct Case {
    const char* xml;
    Rect hole;
    UInt quads;
  };
  // Around the notched hole the ground splits into 8 quads, while the same hole with the sprite
  // moved by position 100 0 gives one whole quad. The fourth hole is 17 - 10 = 7 wide, less than
  // the two 4-wide squares, so no band is left and the sprite is drawn whole.
  const Case cases[] = {
      {R"(<s texture="ground.png" rect="0 0 64 48"/>)", Rect(10.0f, 8.0f, 40.0f, 30.0f), 8},
      {R"(<s texture="ground.png" rect="0 0 64 48" position="100 0"/>)", Rect(10.0f, 8.0f, 40.0f, 30.0f), 1},
      // Clear bands of its own: as draw() draws it, around them only.
      {R"(<s texture="ring.png" rect="0 0 16 12" clear="0 4 4 8 4"/>)", Rect(0.0f, 0.0f, 16.0f, 12.0f), 4},
      // A hole narrower than its squares: whole.
      {R"(<s texture="ground.png" rect="0 0 64 48"/>)", Rect(10.0f, 8.0f, 17.0f, 30.0f), 1},
  };
  for (const Case& c : cases) {
    ::gfxSprite s(xml(c.xml));
    m_recorder->forget();
    s.drawAround(c.hole, 4.0f);
    renderer()->flush();
    ASSERT_EQ(m_recorder->draws.size(), 1u) << c.xml;
    EXPECT_EQ(m_recorder->draws.back().vertexCount, 4 * c.quads) << c.xml;
  }
}

TEST_F(ClearSprite, AnOpaquePictureOverTheWholeScreenCoversIt) {
  writePng("wall.png", 80, 60);
  start();
  // On a 64 by 48 screen, two sprites cover it: the 80 by 60 one centred by hotspot 40 30, and the
  // 64 by 48 one at the origin. A sprite one row short, one pixel to the right, not marked opaque,
  // at alpha 0.9, or with no texture does not.
  g_screen_width = 64;
  g_screen_height = 48;
  struct Case {
    const char* xml;
    Bool covers;
  };
  const Case cases[] = {
      {R"(<s texture="wall.png" rect="0 0 80 60" hotspot="40 30" anchor="4" opaque="1"/>)", true},
      {R"(<s texture="wall.png" rect="0 0 64 48" opaque="1"/>)", true},
      {R"(<s texture="wall.png" rect="0 0 64 47" opaque="1"/>)", false},
      {R"(<s texture="wall.png" rect="0 0 64 48" position="1 0" opaque="1"/>)", false},
      {R"(<s texture="wall.png" rect="0 0 80 60" hotspot="40 30" anchor="4"/>)", false},
      {R"(<s texture="wall.png" rect="0 0 80 60" hotspot="40 30" anchor="4" opaque="1" alpha="0.9"/>)", false},
      {R"(<s rect="0 0 80 60" opaque="1"/>)", false},
  };
  for (const Case& c : cases) {
    // The view offset of 7, 3 is set before every sprite, and the 64 by 48 sprite at the origin
    // still counts as covering with it.
    renderer()->setViewOffset(7.0f, 3.0f);
    ::gfxSprite s(xml(c.xml));
    EXPECT_EQ(s.coversScreen(), c.covers) << c.xml;
  }
  // Puts the offset back so it cannot carry into what runs after the loop.
  renderer()->setViewOffset(0.0f, 0.0f);
}

}  // namespace
}  // namespace SystemTest
