// The font tool: the description's ranges and glyph records, the texture
// width option, the baked outline (cells grow, advances stay) and extra
// characters beyond Latin-1.
#include <gtest/gtest.h>

#include <cstring>

#include "font_maker.h"
#include "test_images.h"

namespace {

// Tests that pass this path to makeFont need the font file to exist on the machine.
const char* const kFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Matches one 20-byte glyph record, five 4-byte floats, which parse copies with memcpy. It must
// stay five floats with no padding.
struct GlyphRecord {
  float left, top, right, bottom, advance;
};

struct ParsedFont {
  std::vector<FontGen::CharRange> ranges;
  std::vector<GlyphRecord> glyphs;
};

// Reads 4 bytes at the given offset in host byte order.
std::uint32_t get32(const std::string& s, std::size_t at) {
  std::uint32_t v;
  std::memcpy(&v, s.data() + at, 4);
  return v;
}

// Reads the 4-byte tag, a range count, then 6 bytes per range (the first two bytes are the first
// code, the next two the last, and two are skipped), then a glyph count and 20 bytes per glyph.
ParsedFont parse(const std::string& fnt) {
  ParsedFont font;
  EXPECT_EQ(fnt.substr(0, 4), "tnof");
  const std::uint32_t ranges = get32(fnt, 4);
  std::size_t at = 8;
  for (std::uint32_t i = 0; i < ranges; ++i, at += 6) {
    std::uint16_t first, last;
    std::memcpy(&first, fnt.data() + at, 2);
    std::memcpy(&last, fnt.data() + at + 2, 2);
    font.ranges.push_back({first, last});
  }
  const std::uint32_t count = get32(fnt, at);
  at += 4;
  // Nothing may follow the glyphs. For two ranges and 191 glyphs: 8 + 12 = 20, plus 4 = 24, plus
  // 191 × 20 = 3844 bytes.
  EXPECT_EQ(fnt.size(), at + count * 20u);
  for (std::uint32_t i = 0; i < count; ++i, at += 20) {
    GlyphRecord g;
    std::memcpy(&g, fnt.data() + at, 20);
    font.glyphs.push_back(g);
  }
  return font;
}

// Returns the decoded RGBA and passes the size out as ints for pixel arithmetic.
std::vector<std::uint8_t> decode(const std::string& png, int& width, int& height) {
  unsigned w = 0, h = 0;
  std::vector<std::uint8_t> rgba = TestSupport::rgbaOfPng(png, w, h);
  EXPECT_FALSE(rgba.empty());
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return rgba;
}

TEST(FontMaker, WritesLatin1RangesWithGlyphsInsideTheTexture) {
  FontGen::FontOptions options;
  options.face_path = kFace;
  options.pixel_height = 18;
  options.texture_width = 512;
  const FontGen::FontFiles files = FontGen::makeFont(options);
  const ParsedFont font = parse(files.fnt);
  // Two Latin-1 ranges starting at 32 and ending at 255, with 95 + 96 glyphs, one record per code
  // in them.
  ASSERT_EQ(font.ranges.size(), 2u);
  EXPECT_EQ(font.ranges[0].first, 32);
  EXPECT_EQ(font.ranges[1].last, 255);
  ASSERT_EQ(font.glyphs.size(), 95u + 96u);
  // Every cell lies inside the texture in 0..1 coordinates, with top numerically above bottom.
  for (const GlyphRecord& g : font.glyphs) {
    EXPECT_GE(g.left, 0.0f);
    EXPECT_LE(g.right, 1.0f);
    EXPECT_GT(g.top, g.bottom);
    EXPECT_GE(g.bottom, 0.0f);
  }
  int width = 0, height = 0;
  decode(files.png, width, height);
  EXPECT_EQ(width, 512);
  EXPECT_EQ(height, files.texture_height);
  // Building again with the same options gives the same PNG bytes.
  EXPECT_EQ(FontGen::makeFont(options).png, files.png);  // deterministic
}

TEST(FontMaker, OutlineGrowsCellsKeepsAdvancesAndIsDark) {
  FontGen::FontOptions options;
  options.face_path = kFace;
  options.pixel_height = 24;
  options.texture_width = 512;
  const ParsedFont plain = parse(FontGen::makeFont(options).fnt);
  options.outline = 2;
  const FontGen::FontFiles files = FontGen::makeFont(options);
  const ParsedFont outlined = parse(files.fnt);
  ASSERT_EQ(plain.glyphs.size(), outlined.glyphs.size());
  // Glyphs are stored in code order from 32, so 'H' (72) is record 40.
  const std::size_t h = 'H' - 32;
  // The outline leaves the advance unchanged, so text spacing is the same.
  EXPECT_FLOAT_EQ(outlined.glyphs[h].advance, plain.glyphs[h].advance);
  // Widths are scaled from 0..1 to 512 pixels; outline 2 adds 2 pixels on each side, 4 in all.
  EXPECT_NEAR((outlined.glyphs[h].right - outlined.glyphs[h].left) * 512.0f,
              (plain.glyphs[h].right - plain.glyphs[h].left) * 512.0f + 4.0f, 0.01f);

  // Inside the outlined H: opaque white strokes bordered by an opaque dark rim.
  int width = 0, height = 0;
  const std::vector<std::uint8_t> rgba = decode(files.png, width, height);
  // Converts the cell to pixel bounds, rounding with +0.5. v is flipped because image row 0 is at
  // the top while top is the larger coordinate.
  const int x0 = static_cast<int>(outlined.glyphs[h].left * width + 0.5f);
  const int y0 = static_cast<int>((1.0f - outlined.glyphs[h].top) * height + 0.5f);
  const int x1 = static_cast<int>(outlined.glyphs[h].right * width + 0.5f);
  const int y1 = static_cast<int>((1.0f - outlined.glyphs[h].bottom) * height + 0.5f);
  int white = 0, dark = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
      // Only red and alpha are tested: opaque with red 255 counts as white, opaque with red below
      // 40 as dark.
      if (p[3] == 255 && p[0] == 255) ++white;
      if (p[3] == 255 && p[0] < 40) ++dark;
    }
  EXPECT_GT(white, 20);
  EXPECT_GT(dark, 20);
}

TEST(FontMaker, ExtraCharactersBecomeRangesOfTheirOwn) {
  // The two characters beyond Latin-1 are consecutive, so they form one third range, 0x2013 to
  // 0x2014. 'A' already lies in the Latin-1 ranges and adds none.
  const auto ranges = FontGen::characterRanges(FontGen::decodeUtf8("\xE2\x80\x93\xE2\x80\x94 A"));
  ASSERT_EQ(ranges.size(), 3u);
  EXPECT_EQ(ranges[2].first, 0x2013);
  EXPECT_EQ(ranges[2].last, 0x2014);
  FontGen::FontOptions options;
  options.face_path = kFace;
  // One extra character adds one glyph record to the 191.
  options.extra = {0x2013};
  EXPECT_EQ(parse(FontGen::makeFont(options).fnt).glyphs.size(), 95u + 96u + 1u);
}

// A width of 300 is refused where 256 passes; a pixel height of 2 is refused; a face file that
// does not exist also throws cFontError.
TEST(FontMaker, RefusesBadOptionsAndMissingFaces) {
  FontGen::FontOptions options;
  options.face_path = kFace;
  options.texture_width = 300;
  EXPECT_THROW(FontGen::makeFont(options), FontGen::cFontError);
  options.texture_width = 256;
  options.pixel_height = 2;
  EXPECT_THROW(FontGen::makeFont(options), FontGen::cFontError);
  options.pixel_height = 16;
  options.face_path = "/nonexistent.ttf";
  EXPECT_THROW(FontGen::makeFont(options), FontGen::cFontError);
}

}  // namespace
