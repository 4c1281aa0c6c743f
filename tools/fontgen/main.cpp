// fontgen: rasterises a TrueType face into a glyph texture (PNG, white with
// coverage as alpha) and its "tnof" bitmap-font description.
//
//   fontgen <face.ttf> <pixel height> <out.fnt> <out.png>
//
// Characters 32..126 and 160..255. Glyph records: left, top, right, bottom
// as fractions of the texture (top and bottom counted from its bottom) and
// the advance as a fraction of its width.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Range {
  std::uint16_t first, last;
};
const Range kRanges[] = {{32, 126}, {160, 255}};
constexpr int kTextureWidth = 256;

struct Glyph {
  int width = 0, advance = 0, x = 0, y = 0;
  int left = 0, top = 0;
  std::vector<std::uint8_t> coverage;
  int bitmap_width = 0, bitmap_rows = 0;
};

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

int fail(const std::string& message) {
  std::fprintf(stderr, "fontgen: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return fail("usage: fontgen <face.ttf> <pixel height> <out.fnt> <out.png>");
  const int pixel_height = std::atoi(argv[2]);
  if (pixel_height < 4 || pixel_height > 128) return fail("the pixel height must be 4..128");
  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) != 0) return fail("FreeType did not start");
  if (FT_New_Face(library, argv[1], 0, &face) != 0) return fail(std::string("cannot open ") + argv[1]);
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixel_height));
  const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
  const int line = static_cast<int>((face->size->metrics.ascender - face->size->metrics.descender) >> 6);

  std::vector<Glyph> glyphs;
  int x = 1, y = 1;
  for (const Range& r : kRanges)
    for (unsigned c = r.first; c <= r.last; ++c) {
      Glyph g;
      if (FT_Load_Char(face, c, FT_LOAD_RENDER) == 0) {
        const FT_GlyphSlot slot = face->glyph;
        g.advance = static_cast<int>(slot->advance.x >> 6);
        g.left = std::max(0, slot->bitmap_left);
        g.top = ascender - slot->bitmap_top;
        g.bitmap_width = static_cast<int>(slot->bitmap.width);
        g.bitmap_rows = static_cast<int>(slot->bitmap.rows);
        for (int row = 0; row < g.bitmap_rows; ++row)
          g.coverage.insert(g.coverage.end(), slot->bitmap.buffer + row * slot->bitmap.pitch,
                            slot->bitmap.buffer + row * slot->bitmap.pitch + g.bitmap_width);
      }
      g.width = std::max(1, std::max(g.advance, g.left + g.bitmap_width));
      if (x + g.width + 1 > kTextureWidth) {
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

  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kTextureWidth) * height * 4, 0);
  for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
  for (const Glyph& g : glyphs)
    for (int row = 0; row < g.bitmap_rows; ++row)
      for (int col = 0; col < g.bitmap_width; ++col) {
        const int px = g.x + g.left + col, py = g.y + g.top + row;
        if (px < g.x || px >= g.x + g.width || py < g.y || py >= g.y + line) continue;
        rgba[(static_cast<std::size_t>(py) * kTextureWidth + px) * 4 + 3] = g.coverage[row * g.bitmap_width + col];
      }

  std::string fnt = "tnof";
  put32(fnt, sizeof(kRanges) / sizeof(kRanges[0]));
  std::uint16_t index = 0;
  for (const Range& r : kRanges) {
    put16(fnt, r.first);
    put16(fnt, r.last);
    put16(fnt, index);
    index = static_cast<std::uint16_t>(index + r.last - r.first + 1);
  }
  put32(fnt, static_cast<std::uint32_t>(glyphs.size()));
  const float tw = kTextureWidth, th = static_cast<float>(height);
  for (const Glyph& g : glyphs) {
    putFloat(fnt, g.x / tw);
    putFloat(fnt, 1.0f - g.y / th);
    putFloat(fnt, (g.x + g.width) / tw);
    putFloat(fnt, 1.0f - (g.y + line) / th);
    putFloat(fnt, g.advance / tw);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);

  std::ofstream out(argv[3], std::ios::binary);
  out.write(fnt.data(), static_cast<std::streamsize>(fnt.size()));
  if (!out) return fail(std::string("cannot write ") + argv[3]);
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  image.width = kTextureWidth;
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&image, argv[4], 0, rgba.data(), 0, nullptr))
    return fail(std::string("cannot write ") + argv[4]);
  return 0;
}
