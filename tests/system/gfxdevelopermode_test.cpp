// The developer text: its built-in font, where each character's cell is
// taken from, and the glyphs on screen.
#include "system/developerfont.h"
#include "system/gfxdevelopermode.h"
#include "system_fixture.h"

namespace SystemTest {
namespace {

using namespace Platform::Gfx;

// Each test starts the system before it runs, and developer() reaches the developer mode through
// the renderer that start brings up.
class gfxDeveloperMode : public SystemFixture {
 protected:
  void SetUp() override {
    SystemFixture::SetUp();
    start();
  }
  ::gfxDeveloperMode& developer() { return *renderer()->getDeveloperMode(); }
};

TEST_F(gfxDeveloperMode, EveryPrintableCharacterHasPixelsInsideItsOwnCell) {
  // The font is painted into a square RGB buffer, three bytes per pixel and kDeveloperFontSize
  // pixels on a side.
  std::vector<std::uint8_t> rgb(kDeveloperFontSize * kDeveloperFontSize * 3);
  paintDeveloperFont(rgb.data());
  const Int per_row = kDeveloperFontSize / kDeveloperGlyphWidth;
  std::vector<Int> lit(kDeveloperLastGlyph + 2, 0);
  for (Int y = 0; y < kDeveloperFontSize; ++y)
    for (Int x = 0; x < kDeveloperFontSize; ++x) {
      // Only the red byte decides whether a pixel counts as lit.
      if (!rgb[(y * kDeveloperFontSize + x) * 3]) continue;
      const Int cell = (y / kDeveloperGlyphHeight) * per_row + x / kDeveloperGlyphWidth;
      // Columns to the right of the last whole cell in a row must stay dark.
      ASSERT_LT(x, per_row * kDeveloperGlyphWidth);
      // Any cell past the last glyph counts into the extra slot at kDeveloperLastGlyph + 1, which
      // must stay at zero.
      ++lit[std::min(cell + kDeveloperFirstGlyph, kDeveloperLastGlyph + 1)];
    }
  for (Int c = kDeveloperFirstGlyph; c <= kDeveloperLastGlyph; ++c) EXPECT_GT(lit[c], 0) << static_cast<char>(c);
  EXPECT_EQ(lit[kDeveloperLastGlyph + 1], 0);
}

TEST_F(gfxDeveloperMode, CharactersTakeTheirCellsRowByRowAndSpacesOnlyAdvance) {
  cRecordingDevice& device = record();
  device.textureSource = m_graphics->getDevice();
  developer().setEnabled(true);
  // %c with 7 prints a control character, which takes a cell but draws nothing.
  developer().printText(10, 20, "!A %c~%d", 7, 5);
  renderer()->flush();
  ASSERT_EQ(device.draws.size(), 1u);
  const DrawRecord& d = device.draws[0];
  // "!", "A", then after the space and the skipped control character "~" and "5".
  ASSERT_EQ(d.quads(), 4u);
  struct Glyph {
    Float x, u, v;
  };
  // The pen moves 7 for every character, drawn or not. The space and the control character take x
  // 24 and 31, so '~' lands at 38. Cells run 18 to a row from '!' (33): '~' is cell 93, row 5 (v
  // 80), column 3 (u 21); 'A' is cell 32, row 1, column 14 (u 98).
  const Glyph glyphs[] = {{10, 0, 0}, {17, 98, 16}, {38, 7 * (126 - 33 - 90), 80}, {45, 7 * (53 - 33 - 18), 16}};
  for (UInt i = 0; i < 4; ++i) {
    const gfxVertex* v = &d.vertices[4 * i];
    EXPECT_FLOAT_EQ(v[0].x, glyphs[i].x) << i;
    EXPECT_FLOAT_EQ(v[0].y, 20.0f) << i;
    // Corner 3 is the opposite corner, 7 across and 16 down in both screen and texture.
    EXPECT_FLOAT_EQ(v[3].x, glyphs[i].x + 7) << i;
    EXPECT_FLOAT_EQ(v[3].y, 36.0f) << i;
    EXPECT_FLOAT_EQ(v[0].u, glyphs[i].u / 128.0f) << i;
    EXPECT_FLOAT_EQ(v[0].v, glyphs[i].v / 128.0f) << i;
    EXPECT_FLOAT_EQ(v[3].u, (glyphs[i].u + 7) / 128.0f) << i;
    EXPECT_FLOAT_EQ(v[3].v, (glyphs[i].v + 16) / 128.0f) << i;
    EXPECT_EQ(v[0].colour, 0xFFFFFF64u);
  }
  // The font texture is made once for the whole print.
  EXPECT_EQ(device.callsNamed("createTexture").size(), 1u);
  // Switched off, the next print gives the texture back and draws nothing.
  developer().setEnabled(false);
  device.forget();
  developer().printText(0, 0, "gone");
  renderer()->flush();
  EXPECT_TRUE(device.draws.empty());
  EXPECT_EQ(device.textures[0], nullptr);
}

// The recorder gets no textureSource here, unlike the test above, so there is no texture to draw
// the font from.
TEST_F(gfxDeveloperMode, WithoutAFontTextureNothingIsDrawn) {
  cRecordingDevice& device = record();
  developer().printText(0, 0, "text");
  renderer()->flush();
  EXPECT_TRUE(device.draws.empty());
}

TEST_F(gfxDeveloperMode, GlyphsShowOnScreen) {
  renderer()->beginFrame();
  developer().printText(2, 2, "##");
  renderer()->endFrame();
  Int bright = 0;
  // Two 7 x 16 glyphs from (2, 2) fill x 2..15 and y 2..17; the pixels just right of and below
  // them must stay black.
  for (UInt y = 2; y < 18; ++y)
    for (UInt x = 2; x < 16; ++x)
      if (pixel(x, y) & 0xFF0000u) ++bright;
  EXPECT_GT(bright, 20);
  EXPECT_EQ(pixel(20, 5), 0u);
  EXPECT_EQ(pixel(5, 20), 0u);
}

}  // namespace
}  // namespace SystemTest
