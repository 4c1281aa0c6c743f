/*
 * Turns a font face into a bitmap font. makeFont checks the options and opens the face through
 * cFace, which owns the FreeType handles. It renders every character that characterRanges lists
 * with renderGlyph, packs the glyph cells row by row into a texture of the chosen width, and picks
 * a power-of-two height for it. It then writes the range table and glyph records with the put
 * helpers. Finally paint turns the packed coverage and its outline into RGBA for encodePng.
 */
#include "font_maker.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "png_writer.h"

namespace FontGen {

namespace {

// The outline's colour under the white fill.
constexpr std::uint8_t kOutline[3] = {24, 20, 32};
constexpr int kMaxTextureHeight = 4096;

// One texture cell: width is the cell width including the outline margin on both sides, x and y
// its top-left corner once packed, left and top the bitmap's offset inside the cell, and coverage
// the rendered bitmap row by row without FreeType's row padding.
struct Glyph {
  int width = 0, advance = 0, x = 0, y = 0;
  int left = 0, top = 0;
  int bitmap_width = 0, bitmap_rows = 0;
  std::vector<std::uint8_t> coverage;
};

// Writes lowest byte first, as put16 does, and putFloat reuses this with the float's bit pattern
// copied unchanged.
void put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}
void putFloat(std::string& out, float f) {
  std::uint32_t v;
  std::memcpy(&v, &f, 4);
  put32(out, v);
}

// Owns the FreeType library and face for one run.
class cFace {
 public:
  // When the face cannot be opened the library is released here, because the destructor does not
  // run for a constructor that throws. A width of 0 asks FreeType to match the height.
  cFace(const std::string& path, int pixel_height) {
    if (FT_Init_FreeType(&m_library) != 0) throw cFontError("FreeType did not start");
    if (FT_New_Face(m_library, path.c_str(), 0, &m_face) != 0) {
      FT_Done_FreeType(m_library);
      throw cFontError("cannot open " + path);
    }
    FT_Set_Pixel_Sizes(m_face, 0, static_cast<FT_UInt>(pixel_height));
  }
  ~cFace() {
    FT_Done_Face(m_face);
    FT_Done_FreeType(m_library);
  }
  cFace(const cFace&) = delete;
  cFace& operator=(const cFace&) = delete;
  FT_Face get() const { return m_face; }

 private:
  FT_Library m_library = nullptr;
  FT_Face m_face = nullptr;
};

// A character FreeType cannot load still gets a blank cell at least 1 + 2 × outline pixels wide,
// so it keeps its place and glyph index.
Glyph renderGlyph(FT_Face face, unsigned c, int ascender, int outline) {
  Glyph g;
  if (FT_Load_Char(face, c, FT_LOAD_RENDER) == 0) {
    const FT_GlyphSlot slot = face->glyph;
    // The advance is 26.6 fixed point, and shifting by 6 keeps whole pixels.
    g.advance = static_cast<int>(slot->advance.x >> 6);
    g.left = std::max(0, slot->bitmap_left) + outline;
    // Puts the baseline ascender + outline rows below the cell's top, so all glyphs share one
    // baseline.
    g.top = ascender - slot->bitmap_top + outline;
    g.bitmap_width = static_cast<int>(slot->bitmap.width);
    g.bitmap_rows = static_cast<int>(slot->bitmap.rows);
    // Copies only bitmap_width bytes from each pitch-wide source row.
    for (int row = 0; row < g.bitmap_rows; ++row)
      g.coverage.insert(g.coverage.end(), slot->bitmap.buffer + row * slot->bitmap.pitch,
                        slot->bitmap.buffer + row * slot->bitmap.pitch + g.bitmap_width);
  }
  // The cell is as wide as the advance or the bitmap's right edge, whichever is larger, plus both
  // margins; e.g. advance 9, bitmap_left 1, bitmap width 8 and outline 2 give max(9, 1 + 8) + 4 =
  // 13.
  g.width = std::max(1, std::max(g.advance, std::max(0, g.left - outline) + g.bitmap_width)) + 2 * outline;
  return g;
}

// Paints the glyphs' coverage into an alpha plane, then the outline (the
// coverage grown by a disc) under the white fill.
std::vector<std::uint8_t> paint(const std::vector<Glyph>& glyphs, int width, int height, int line, int outline) {
  std::vector<float> fill(static_cast<std::size_t>(width) * height, 0.0f);
  for (const Glyph& g : glyphs)
    for (int row = 0; row < g.bitmap_rows; ++row)
      for (int col = 0; col < g.bitmap_width; ++col) {
        const int px = g.x + g.left + col, py = g.y + g.top + row;
        // Pixels outside the glyph's own cell (width wide, line rows tall) are dropped, so an
        // overhang never paints into a neighbouring cell.
        if (px < g.x || px >= g.x + g.width || py < g.y || py >= g.y + line) continue;
        fill[static_cast<std::size_t>(py) * width + px] = g.coverage[static_cast<std::size_t>(row) * g.bitmap_width + col] / 255.0f;
      }
  std::vector<float> ring(fill.size(), 0.0f);
  if (outline > 0) {
    // An offset at distance d weighs reach − d clamped to 0..1, so offsets within outline − 0.5
    // count fully and the edge fades over one pixel; with outline 2, d = 2 weighs 0.5 and d = 3
    // weighs 0. The square searched reaches one pixel beyond outline to cover that fade.
    const float reach = outline + 0.5f;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        float best = 0.0f;
        for (int dy = -outline - 1; dy <= outline + 1; ++dy)
          for (int dx = -outline - 1; dx <= outline + 1; ++dx) {
            const int sx = x + dx, sy = y + dy;
            if (sx < 0 || sy < 0 || sx >= width || sy >= height) continue;
            const float weight = std::clamp(reach - std::sqrt(float(dx * dx + dy * dy)), 0.0f, 1.0f);
            best = std::max(best, weight * fill[static_cast<std::size_t>(sy) * width + sx]);
          }
        ring[static_cast<std::size_t>(y) * width + x] = best;
      }
  }
  std::vector<std::uint8_t> rgba(fill.size() * 4);
  for (std::size_t i = 0; i < fill.size(); ++i) {
    // The fill lies over the ring: the outline shows only where the fill leaves room, so a stays
    // within 0..1 and the colour is the coverage-weighted mix of white and kOutline. Pixels with
    // no coverage at all take white.
    const float f = fill[i], o = ring[i] * (1.0f - f);
    const float a = f + o;
    for (int k = 0; k < 3; ++k) {
      const float colour = a > 0.0f ? (255.0f * f + kOutline[k] * o) / a : 255.0f;
      rgba[i * 4 + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(std::lround(colour));
    }
    rgba[i * 4 + 3] = static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
  }
  return rgba;
}

}  // namespace

std::vector<CharRange> characterRanges(const std::vector<std::uint32_t>& extra) {
  std::set<std::uint32_t> all;
  // The set sorts the characters and drops duplicates, so an extra already in Latin-1 adds
  // nothing.
  for (std::uint32_t c = 32; c <= 126; ++c) all.insert(c);
  for (std::uint32_t c = 160; c <= 255; ++c) all.insert(c);
  for (std::uint32_t c : extra)
    if (c >= 32 && c <= 0xFFFF) all.insert(c);
  std::vector<CharRange> ranges;
  for (std::uint32_t c : all) {
    // A character directly after the last range extends it; otherwise it opens a new range. The
    // defaults give 32-126 and 160-255, and an extra 0x20AC adds a third, one-character range.
    if (!ranges.empty() && ranges.back().last + 1u == c) ranges.back().last = static_cast<std::uint16_t>(c);
    else ranges.push_back({static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(c)});
  }
  return ranges;
}

std::vector<std::uint32_t> decodeUtf8(const std::string& text) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Reads the length from the lead byte: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3 and
    // 11110xxx is 4; any other byte gives 0.
    const int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // A bad lead byte, or a sequence running past the end, skips just that one byte.
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
      ++i;
      continue;
    }
    // 0x7F >> length keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. For C3 A9 this gives (0x03 << 6) | 0x29 = 0xE9. Only the low six bits of each
    // following byte are taken.
    std::uint32_t code = length == 1 ? c : c & (0x7F >> length);
    for (int k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
    out.push_back(code);
    i += static_cast<std::size_t>(length);
  }
  return out;
}

FontFiles makeFont(const FontOptions& options) {
  if (options.pixel_height < 4 || options.pixel_height > 128) throw cFontError("the pixel height must be 4..128");
  if (options.texture_width != 256 && options.texture_width != 512 && options.texture_width != 1024)
    throw cFontError("the texture width must be 256, 512 or 1024");
  if (options.outline < 0 || options.outline > 8) throw cFontError("the outline must be 0..8 pixels");
  const cFace face(options.face_path, options.pixel_height);
  const auto& metrics = face.get()->size->metrics;
  const int ascender = static_cast<int>(metrics.ascender >> 6);
  // The descender is negative, so the difference is the full line height, and the outline adds a
  // margin above and below.
  const int line = static_cast<int>((metrics.ascender - metrics.descender) >> 6) + 2 * options.outline;
  const int tw = options.texture_width;

  const std::vector<CharRange> ranges = characterRanges(options.extra);
  std::vector<Glyph> glyphs;
  // Cells go left to right with a 1-pixel gap before and after each. A row that cannot take the
  // next cell and its gap ends, and the next row starts line + 1 pixels lower.
  int x = 1, y = 1;
  for (const CharRange& r : ranges)
    for (unsigned c = r.first; c <= r.last; ++c) {
      Glyph g = renderGlyph(face.get(), c, ascender, options.outline);
      if (g.width + 2 > tw) throw cFontError("a glyph is wider than the texture");
      if (x + g.width + 1 > tw) {
        x = 1;
        y += line + 1;
      }
      g.x = x;
      g.y = y;
      x += g.width + 1;
      glyphs.push_back(std::move(g));
    }
  int height = 1;
  while (height < y + line + 1) height *= 2;
  if (height > kMaxTextureHeight) throw cFontError("the glyphs need a texture taller than 4096: use a wider one");

  FontFiles files;
  files.texture_height = height;
  files.fnt = "tnof";
  // Each range records its first and last code and the index of its first glyph. Glyph index =
  // that index + c − first, which matches the order the glyphs were pushed.
  put32(files.fnt, static_cast<std::uint32_t>(ranges.size()));
  std::uint16_t index = 0;
  for (const CharRange& r : ranges) {
    put16(files.fnt, r.first);
    put16(files.fnt, r.last);
    put16(files.fnt, index);
    index = static_cast<std::uint16_t>(index + r.last - r.first + 1);
  }
  put32(files.fnt, static_cast<std::uint32_t>(glyphs.size()));
  const float fw = static_cast<float>(tw), fh = static_cast<float>(height);
  for (const Glyph& g : glyphs) {
    putFloat(files.fnt, g.x / fw);
    // V values count from the texture's bottom, so they are flipped. The bottom edge is the cell's
    // full line height, not the bitmap's.
    putFloat(files.fnt, 1.0f - g.y / fh);
    putFloat(files.fnt, (g.x + g.width) / fw);
    putFloat(files.fnt, 1.0f - (g.y + line) / fh);
    // The advance is the font's own and leaves out the outline margins.
    putFloat(files.fnt, g.advance / fw);
  }
  files.png = DataKit::encodePng(paint(glyphs, tw, height, line, options.outline), tw, height);
  return files;
}

}  // namespace FontGen
