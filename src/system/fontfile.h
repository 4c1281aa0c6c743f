#pragma once
// A bitmap font's definition file (little-endian): the magic "tnof", the
// character ranges (first, last, index of the first glyph) and the glyphs
// (left u, top v and right u, bottom v counted from the texture's bottom,
// advance as a fraction of the texture width). Every count is checked
// against the bytes that follow it.
#include <cstdint>
#include <vector>

#include "core/types.h"

class cFontFile {
 public:
  static constexpr UInt kMagic = 0x666F6E74u;

  struct Range {
    UInt16 first = 0;
    UInt16 last = 0;
    UInt16 firstGlyph = 0;
  };
  struct Glyph {
    Float left = 0.0f;
    Float top = 0.0f;
    Float right = 0.0f;
    Float bottom = 0.0f;
    Float advance = 0.0f;
  };

  // False, nothing kept, for a wrong magic or a file shorter than its counts.
  Bool parse(const std::vector<std::uint8_t>& bytes);

  const std::vector<Range>& getRanges() const { return m_ranges; }
  const std::vector<Glyph>& getGlyphs() const { return m_glyphs; }

 private:
  std::vector<Range> m_ranges;
  std::vector<Glyph> m_glyphs;
};
