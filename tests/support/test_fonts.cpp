/*
 * Serialises ranges and glyphs into one byte string: a four-byte tag, a little-endian count of
 * ranges with three 16-bit values each, then a count of glyphs with five 32-bit floats each.
 */
#include "test_fonts.h"

#include <cstring>

namespace TestSupport {

std::string fontFile(const std::vector<std::array<std::uint16_t, 3>>& ranges, const std::vector<TestGlyph>& glyphs,
                     float texture_width, float texture_height) {
  std::string out = "tnof";
  auto u32 = [&out](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  auto u16 = [&out](std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
  };
  auto f32 = [&u32](float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, 4);
    u32(bits);
  };
  u32(static_cast<std::uint32_t>(ranges.size()));
  for (const auto& r : ranges)
    for (std::uint16_t v : r) u16(v);
  u32(static_cast<std::uint32_t>(glyphs.size()));
  for (const TestGlyph& g : glyphs) {
    // Pixel positions become fractions of the texture, with v measured from the bottom: at the
    // default height 64, a glyph at y 16 of height 8 gives 0.75 and 0.625.
    f32(g.x / texture_width);
    f32(1.0f - g.y / texture_height);
    f32((g.x + g.width) / texture_width);
    f32(1.0f - (g.y + g.height) / texture_height);
    f32(g.advance / texture_width);
  }
  return out;
}

}  // namespace TestSupport
