#pragma once
// The developer text's built-in font picture: 128 x 128 pixels, three colour
// bytes each, characters 33..126 in 7 x 16 cells, 18 cells a row.
#include <cstdint>

#include "core/types.h"

constexpr Int kDeveloperFontSize = 128;
constexpr Int kDeveloperGlyphWidth = 7;
constexpr Int kDeveloperGlyphHeight = 16;
constexpr Int kDeveloperFirstGlyph = 33;
constexpr Int kDeveloperLastGlyph = 126;

// Paints the picture into rgb (kDeveloperFontSize squared times 3 bytes):
// white glyphs on black.
void paintDeveloperFont(std::uint8_t* rgb);
