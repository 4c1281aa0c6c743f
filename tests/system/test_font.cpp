/*
 * Builds a bitmap-font file in memory, written little-endian. It starts with the tag, the value 1,
 * the character range, a zero word and the glyph count. Each glyph then adds five floats: its
 * texture rectangle as fractions of the picture, and its advance.
 */
#include "test_font.h"

#include <cstring>

namespace SystemTest {

std::string testFontFile(UInt16 first, UInt16 last) {
  std::string out = "tnof";
  auto u32 = [&out](UInt v) {
    for (Int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  auto u16 = [&out](UInt16 v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
  };
  auto f32 = [&u32](Float f) {
    UInt bits = 0;
    std::memcpy(&bits, &f, 4);
    u32(bits);
  };
  const Float tw = static_cast<Float>(kTestFontPictureWidth), th = static_cast<Float>(kTestFontPictureHeight);
  u32(1);
  u16(first);
  u16(last);
  u16(0);
  // The range is inclusive, so the defaults give 126 - 33 + 1 = 94 glyphs.
  const UInt count = static_cast<UInt>(last - first + 1);
  u32(count);
  for (UInt i = 0; i < count; ++i) {
    // Glyphs sit 32 to a row, 8 px apart across and 12 px down. For example, glyph index 33 lands
    // at x 8, y 12.
    const Float x = static_cast<Float>((i % 32) * 8), y = static_cast<Float>((i / 32) * 12);
    f32(x / tw);
    // V is flipped, so the picture's top edge maps to 1.
    f32(1.0f - y / th);
    f32((x + 6.0f) / tw);
    f32(1.0f - (y + kTestGlyphHeight) / th);
    f32(kTestGlyphAdvance / tw);
  }
  return out;
}

}  // namespace SystemTest
