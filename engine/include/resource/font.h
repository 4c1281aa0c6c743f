#pragma once
// A bitmap-font description ("tnof" files): character ranges and glyph
// rectangles in the font's texture.
//
// File (little-endian): the bytes "tnof"; UInt R; R ranges of UInt16 first,
// last (inclusive) and glyph index of the first; UInt G; G glyphs of five
// Floats: left, top, right, bottom (fractions of the texture; top and bottom
// counted from the texture's bottom) and the advance (fraction of its width).
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "core/types.h"
#include "resource/hold_budget.h"
#include "resource/resource.h"

namespace Engine {

class cFileReader;

// How many bytes a font file can need (files/file_bytes.h's ContentBytes):
// its ranges and glyphs as its counts say, up to a range for each code and
// the 131,072 glyphs a range's 16-bit first glyph and codes reach.
std::uint64_t fontContentBytes(cFileReader& reader);

// The ranges and glyphs a font file can give its reader: its counts within
// what its bytes hold, and the ranges within one for each code.
struct FontCounts {
  std::uint64_t ranges = 0;
  std::uint64_t glyphs = 0;
};
FontCounts fontCounts(cFileReader& reader);

// What one entry of a std::map holds: its value, the tree's links and the
// allocator's header, in the allocator's 16-byte steps.
template <class Map>
constexpr std::uint64_t mapEntryBytes() {
  return (sizeof(typename Map::value_type) + 5 * sizeof(void*) + 15) / 16 * 16;
}

enum class FontBytes {
  read,        // the whole file is in the bytes
  unreadable,  // missing, or its read stopped short
  larger,      // larger than a font can need: not read
  refused,     // `admit` said no: not read
};

// The whole named font file, as readFileBytesWithin reads it, once `admit`
// agreed to what its header's counts make the reader hold (it charges the
// budget of what the game holds); a refused font is not read past them.
FontBytes readFontBytes(const String& name, std::vector<std::uint8_t>& bytes,
                        const std::function<Bool(const FontCounts&)>& admit);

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
  // is larger than a font can need (not read, and logged), or whose tables
  // would pass what the game may hold from its files (not read past its
  // counts; the budget logs it). The tables are charged while it lives.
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
  cHoldCharge m_charge;
};

}  // namespace Engine
