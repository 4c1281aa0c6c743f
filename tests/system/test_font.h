#pragma once
// A bitmap-font file for tests: characters first..last, each glyph a
// 6 x 10 cell with an advance of 8 pixels, on a 256 x 64 picture
// (kTestFontPicture, one colour).
#include <string>

#include "core/types.h"

namespace SystemTest {

inline constexpr unsigned kTestFontPictureWidth = 256;
inline constexpr unsigned kTestFontPictureHeight = 64;
inline constexpr Float kTestGlyphAdvance = 8.0f;
inline constexpr Float kTestGlyphHeight = 10.0f;

std::string testFontFile(UInt16 first = 33, UInt16 last = 126);

}  // namespace SystemTest
