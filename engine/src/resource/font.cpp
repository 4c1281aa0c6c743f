// Bitmap-font descriptions.
#include "resource/font.h"

#include <algorithm>
#include <cstring>

#include "files/file_bytes.h"
#include "files/file_reader.h"
#include "log/log.h"
#include "resource/resourcemanager.h"

namespace Engine {

namespace {

UInt readU32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<UInt>(p[3]) << 24); }
UInt16 readU16(const std::uint8_t* p) { return static_cast<UInt16>(p[0] | (p[1] << 8)); }

}  // namespace

iResource* asResource(cFont* font) { return font; }

std::uint64_t fontContentBytes(cFileReader& reader) {
  constexpr std::uint64_t kMaxRanges = 0x10000, kMaxGlyphs = 0x20000;
  std::uint8_t header[8], glyphs[4];
  if (!reader.read(header, sizeof header)) return 0;
  const std::uint64_t ranges = std::min<std::uint64_t>(readU32(header + 4), kMaxRanges);
  if (!reader.skip(6 * std::uint64_t{readU32(header + 4)}) || !reader.read(glyphs, sizeof glyphs))
    return 8 + 6 * ranges;
  return 12 + 6 * ranges + 20 * std::min<std::uint64_t>(readU32(glyphs), kMaxGlyphs);
}

cFont::cFont(const String& name) : cResource(name) {
  std::vector<std::uint8_t> bytes;
  const FileBytes read = readFileBytesWithin(name, bytes, fontContentBytes);
  if (read == FileBytes::read && parse(bytes.data(), bytes.size())) return;
  if (read == FileBytes::larger)
    logMessage("(EE) Font '%s' is larger than a font can need; it is not read.", name.c_str());
  throw "Specified resourse (" + name + ") is not font.";
}

Bool cFont::parse(const std::uint8_t* bytes, std::size_t size) {
  m_ranges.clear();
  m_glyphs.clear();
  if (size < 8 || readU32(bytes) != 0x666F6E74u) return false;
  const std::uint64_t ranges = readU32(bytes + 4);
  const std::uint64_t glyph_count_at = 8 + 6 * ranges;
  if (glyph_count_at + 4 > size) return false;
  const std::uint64_t glyphs = readU32(bytes + glyph_count_at);
  if (glyph_count_at + 4 + 20 * glyphs > size) return false;
  for (std::uint64_t i = 0; i < ranges; ++i) {
    const std::uint8_t* r = bytes + 8 + 6 * i;
    const Range range{readU16(r), readU16(r + 2), readU16(r + 4)};
    m_ranges[range.last] = range;
  }
  m_glyphs.resize(glyphs);
  if (glyphs > 0) std::memcpy(m_glyphs.data(), bytes + glyph_count_at + 4, 20 * glyphs);
  return true;
}

const cFont::Range* cFont::findRange(UInt16 code) const {
  const auto it = m_ranges.lower_bound(code);
  if (it == m_ranges.end() || it->second.first > code) return nullptr;
  return &it->second;
}

Bool cFont::hasGlyph(UInt16 code) const { return findRange(code) != nullptr; }

Bool cFont::getGlyph(UInt16 code, FontGlyph* out) const {
  const Range* range = findRange(code);
  if (!range || !out) return false;
  const std::size_t index = static_cast<std::size_t>(range->glyph) + (code - range->first);
  if (index >= m_glyphs.size()) return false;
  *out = m_glyphs[index];
  return true;
}

}  // namespace Engine
