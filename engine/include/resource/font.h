#pragma once
// A bitmap-font description ("tnof" files): character ranges and glyph
// rectangles in the font's texture.
//
// File (little-endian): the bytes "tnof"; UInt R; R ranges of UInt16 first,
// last (inclusive) and glyph index of the first; UInt G; G glyphs of five
// Floats: left, top, right, bottom (fractions of the texture; top and bottom
// counted from the texture's bottom) and the advance (fraction of its width).
#include <cstdint>
#include <map>
#include <vector>

#include "core/types.h"
#include "resource/resource.h"

namespace Engine {

class cFileReader;

// How many bytes a font file can need (files/file_bytes.h's ContentBytes):
// its ranges and glyphs as its counts say, up to a range for each code and
// the 131,072 glyphs a range's 16-bit first glyph and codes reach.
std::uint64_t fontContentBytes(cFileReader& reader);

struct FontGlyph {
  Float left = 0.0f;
  Float top = 0.0f;
  Float right = 0.0f;
  Float bottom = 0.0f;
  Float advance = 0.0f;
};
static_assert(sizeof(FontGlyph) == 20, "a glyph record is 20 bytes");

class cFont : public cResource {
 public:
  // Throws the String "Specified resourse (" + name + ") is not font." for a
  // file that is missing, has another magic or is shorter than its counts,
  // or is larger than a font can need (not read, and logged).
  explicit cFont(const String& name);

  eResourceType getType() const override { return RT_FONT; }
  Bool hasGlyph(UInt16 code) const;
  // Copies the glyph of the code; false (out untouched) when no range holds
  // it or its glyph index lies beyond the glyphs.
  Bool getGlyph(UInt16 code, FontGlyph* out) const;

  // Reads font bytes; false when they do not form a font.
  Bool parse(const std::uint8_t* bytes, std::size_t size);

 private:
  struct Range {
    UInt16 first;
    UInt16 last;
    UInt16 glyph;
  };
  const Range* findRange(UInt16 code) const;

  std::map<UInt16, Range> m_ranges;
  std::vector<FontGlyph> m_glyphs;
};

}  // namespace Engine
