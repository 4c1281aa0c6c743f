#pragma once
// Bitmap font files made in memory for the tests that measure or draw text.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport {

// A glyph in pixels of its texture.
struct TestGlyph {
  float x, y, width, height, advance;
};

// The font file of code point ranges (first, last, first glyph) and glyphs
// on a texture of the given size.
std::string fontFile(const std::vector<std::array<std::uint16_t, 3>>& ranges, const std::vector<TestGlyph>& glyphs,
                     float texture_width = 128, float texture_height = 64);

}  // namespace TestSupport
