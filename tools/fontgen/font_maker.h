#pragma once
// Rasterises a TrueType face into a bitmap font: a glyph texture (white
// glyphs, coverage as alpha, optionally a dark outline baked around them)
// and its "tnof" description. Glyph records hold left, top, right, bottom as
// fractions of the texture (top and bottom counted from its bottom) and the
// advance as a fraction of its width.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace FontGen {

class cFontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct CharRange {
  std::uint16_t first, last;
};

struct FontOptions {
  std::string face_path;
  int pixel_height = 16;
  int outline = 0;          // pixels of dark outline; cells grow by 2 x outline, advances stay
  int texture_width = 256;  // 256, 512 or 1024
  std::vector<std::uint32_t> extra;  // characters beyond Latin-1
};

struct FontFiles {
  std::string fnt;
  std::string png;
  int texture_height = 0;
};

// Latin-1's printable ranges (32-126, 160-255) plus the extra characters,
// as sorted ranges of consecutive characters.
std::vector<CharRange> characterRanges(const std::vector<std::uint32_t>& extra);
// The code points of a UTF-8 text (bad bytes are skipped).
std::vector<std::uint32_t> decodeUtf8(const std::string& text);
// Throws cFontError when the face cannot be read or the glyphs do not fit.
FontFiles makeFont(const FontOptions& options);

}  // namespace FontGen
