// The wave number: its stages and easing, the digits side by side at the
// current scale and centred, the digit pictures' slots, and a new size of
// the screen.
#include "game/controls/hud/waveinfoeffect.h"

#include <cmath>

#include "hud_fixture.h"
#include "system/gfxsprite.h"

namespace HudTest {
namespace {

// Builds a digits file with count pictures named "0" to "count-1"; picture i is 10 + i wide and 20
// high, so the tests can tell digits apart by width alone. For example, digits(3) gives widths 10,
// 11 and 12. Any extra elements go inside <digits> after the pictures.
std::string digits(Int count, const std::string& extra = "") {
  std::string text = "<d><digits>";
  for (Int i = 0; i < count; ++i)
    text += "<digit name=\"" + std::to_string(i) + "\" rect=\"0 0 " + std::to_string(10 + i) + " 20\"/>";
  return text + extra + "</digits></d>";
}

class WaveInfoEffect : public HudFixture {
 protected:
  // The file is written before startHud, so the effect constructed after this reads these
  // pictures.
  void start(const std::string& file) {
    write("game/digits.xml", file);
    startHud();
  }
};

TEST_F(WaveInfoEffect, AppearsWhileGrowingHoldsAndFadesOut) {
  start(digits(10));
  cWaveInfoEffect effect;
  EXPECT_EQ(effect.getStage(), cWaveInfoEffect::kIdle);
  effect.show(3);
  EXPECT_EQ(effect.getStage(), cWaveInfoEffect::kAppearing);
  // Defaults: a scale of 2 after 1 s; the digits reach their own size
  // (sin = 0.5) after pi/6 s, when the alpha reached so far stays.
  effect.update(0.5f);
  EXPECT_EQ(effect.getStage(), cWaveInfoEffect::kAppearing);
  EXPECT_NEAR(effect.getScale(), 2.0f * std::sin(0.5f), 1e-5f);
  // By 0.53 s the scale 2·sin(0.53) ≈ 1.01 has passed 1, so the effect holds. The alpha of 0.53
  // matches the seconds elapsed.
  effect.update(0.03f);
  EXPECT_EQ(effect.getStage(), cWaveInfoEffect::kHolding);
  EXPECT_NEAR(effect.getAlpha(), 0.53f, 1e-5f);
  // At 1.03 s the scale still follows 2·sin(t), about 1.72, while the alpha is held.
  effect.update(0.5f);
  EXPECT_EQ(effect.getStage(), cWaveInfoEffect::kHolding);
  EXPECT_NEAR(effect.getAlpha(), 0.53f, 1e-5f);
  EXPECT_NEAR(effect.getScale(), 2.0f * std::sin(1.03f), 1e-5f);
  effect.update(0.5f);
  EXPECT_EQ(effect.getStage(), cWaveInfoEffect::kFadingOut);
  // The fade takes the alpha from 0.53 to 0.33 in 0.2 s, a fall of one per second.
  effect.update(0.2f);
  EXPECT_NEAR(effect.getAlpha(), 0.33f, 1e-5f);
  EXPECT_FLOAT_EQ(effect.getScale(), 2.0f) << "the growth ends at its factor";
  // Another 0.5 s would take the alpha below zero; it ends at exactly 0, and the effect is idle.
  effect.update(0.5f);
  EXPECT_EQ(effect.getStage(), cWaveInfoEffect::kIdle);
  EXPECT_FLOAT_EQ(effect.getAlpha(), 0.0f);
}

TEST_F(WaveInfoEffect, DrawsTheDigitsSideBySideScaledAndCentred) {
  start(digits(10));
  cWaveInfoEffect effect;
  // The expectations below rely on drawnQuads returning only the quads drawn after this call.
  drawnQuads();
  effect.draw();
  EXPECT_TRUE(drawnQuads().empty()) << "nothing while idle";
  effect.show(12);
  // Ten steps of 0.1 s give 1 s in all. The scale is read back from the effect, and every position
  // below is checked against it.
  for (Int i = 0; i < 10; ++i) effect.update(0.1f);
  const Float scale = effect.getScale();
  effect.draw();
  const std::vector<Quad> quads = drawnQuads();
  ASSERT_EQ(quads.size(), 2u);
  // "1" is 11 wide, "2" 12 wide, both 20 high.
  const Float total = 23.0f * scale;
  EXPECT_NEAR(quads[0].left + 0.5f, (960.0f - total) / 2.0f, 1e-3f);
  EXPECT_NEAR(quads[0].top + 0.5f, (640.0f - 20.0f * scale) / 2.0f, 1e-3f);
  EXPECT_NEAR(quads[0].right - quads[0].left, 11.0f * scale, 1e-3f);
  // The second digit begins where the first ends, with no gap between them.
  EXPECT_NEAR(quads[1].left, quads[0].right, 1e-3f);
  EXPECT_NEAR(quads[1].right - quads[1].left, 12.0f * scale, 1e-3f);
}

TEST_F(WaveInfoEffect, IsCentredAgainAfterTheScreenChangedSize) {
  start(digits(10));
  cWaveInfoEffect effect;
  effect.show(1);
  effect.update(1.0f);
  // Changing the width alone does not move the digits; this first draw keeps the centring worked
  // out for the old width.
  g_screen_width = 1280;
  effect.draw();
  const Float before = drawnQuads().at(0).left;
  // With the flag raised, the digits are centred again, and the left edge moves by (1280 − 960) /
  // 2 = 160.
  g_screen_size_changed = true;
  effect.draw();
  g_screen_size_changed = false;
  EXPECT_NEAR(drawnQuads().at(0).left - before, 160.0f, 1e-3f);
}

// In the first case, twelve pictures give digit 9 its own 19-wide picture. In the next two, five
// pictures place the one named 7 in slot 7 mod 5 = 2, so digit 2 has the 30-wide picture and digit
// 7 has none. A file without <digits> gives no picture at all.
TEST_F(WaveInfoEffect, TakesAtMostTenDigitsByNameModuloTheirNumber) {
  struct Case {
    std::string file;
    Int digit;
    Int width;  // 0: no picture
  };
  const Case cases[] = {
      {digits(12), 9, 19},
      {"<d><digits><a name=\"7\" rect=\"0 0 30 5\"/><b name=\"1\" rect=\"0 0 31 5\"/><c rect=\"0 0 32 5\"/>"
       "<d rect=\"0 0 33 5\"/><e rect=\"0 0 34 5\"/></digits></d>",
       2, 30},
      {"<d><digits><a name=\"7\" rect=\"0 0 30 5\"/><b name=\"1\" rect=\"0 0 31 5\"/><c rect=\"0 0 32 5\"/>"
       "<d rect=\"0 0 33 5\"/><e rect=\"0 0 34 5\"/></digits></d>",
       7, 0},
      {"<d/>", 0, 0},
  };
  Int n = 0;
  for (const Case& c : cases) {
    write("game/digits.xml", c.file);
    // Only the first case starts the HUD. Later cases drop the cached file, so the next effect
    // reads the one just written.
    if (n == 0)
      startHud();
    else
      m_resources->removeResource("game/digits.xml");
    cWaveInfoEffect effect;
    gfxSprite* picture = effect.getDigit(c.digit);
    EXPECT_EQ(picture ? picture->getWidth() : 0, c.width) << n;
    ++n;
  }
}

TEST_F(WaveInfoEffect, ADigitNamedTwiceKeepsTheFirstPicture) {
  // With two pictures, the name 2 falls in slot 2 mod 2 = 0, which "0" already holds, so it is
  // warned about and left out, and slot 1 stays empty.
  start("<d><digits><a name=\"0\" rect=\"0 0 30 5\"/><b name=\"2\" rect=\"0 0 31 5\"/></digits></d>");
  cWaveInfoEffect effect;
  EXPECT_TRUE(logged("(WW) Digit 0 already defined"));
  EXPECT_EQ(effect.getDigit(0)->getWidth(), 30);
  EXPECT_EQ(effect.getDigit(1), nullptr);
}

}  // namespace
}  // namespace HudTest
