// Bitmap-font descriptions.
#include "resource/font.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "files/file.h"
#include "files/file_bytes.h"
#include "files/file_manager.h"
#include "files/file_reader.h"
#include "log/log.h"
#include "resource/resourcemanager.h"

namespace Engine {

namespace {

// Little-endian; the top byte is widened to UInt first so that shifting it by 24 cannot overflow a
// signed int.
UInt readU32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<UInt>(p[3]) << 24); }
UInt16 readU16(const std::uint8_t* p) { return static_cast<UInt16>(p[0] | (p[1] << 8)); }

// Caps on the counts a header may claim, so that a huge written count cannot make the file reader
// expect gigabytes.
constexpr std::uint64_t kMaxRanges = 0x10000, kMaxGlyphs = 0x20000;
// Each range is three 16-bit fields (first code, last code, first glyph index), and each glyph
// record is 20 bytes.
constexpr std::uint64_t kRangeBytes = 6, kGlyphBytes = 20;

// A header's counts as written, read from the file's start; `glyphs_read`
// is false when the file ends before the glyph count.
struct WrittenCounts {
  std::uint64_t ranges = 0;
  std::uint64_t glyphs = 0;
  Bool header_read = false;
  Bool glyphs_read = false;
};

// The header is the 4-byte magic and then the range count; the glyph count follows the range
// table, so the ranges must be skipped to reach it.
WrittenCounts writtenCounts(cFileReader& reader) {
  WrittenCounts counts;
  std::uint8_t header[8], glyphs[4];
  if (!reader.read(header, sizeof header)) return counts;
  counts.header_read = true;
  counts.ranges = readU32(header + 4);
  if (!reader.skip(kRangeBytes * counts.ranges) || !reader.read(glyphs, sizeof glyphs)) return counts;
  counts.glyphs_read = true;
  counts.glyphs = readU32(glyphs);
  return counts;
}

}  // namespace

iResource* asResource(cFont* font) { return font; }

// Bytes the file may need, from capped counts: for 2 ranges and 10 glyphs that is 12 + 2*6 + 10*20
// = 224.
std::uint64_t fontContentBytes(cFileReader& reader) {
  const WrittenCounts written = writtenCounts(reader);
  if (!written.header_read) return 0;
  const std::uint64_t ranges = std::min(written.ranges, kMaxRanges);
  // Without a glyph count, only the header and the ranges can be asked for.
  if (!written.glyphs_read) return 8 + kRangeBytes * ranges;
  return 12 + kRangeBytes * ranges + kGlyphBytes * std::min(written.glyphs, kMaxGlyphs);
}

// Also bounded by the file's own size, so a header claiming 1,000 ranges in a 100-byte file is
// charged for at most 16.
FontCounts fontCounts(cFileReader& reader) {
  const std::uint64_t size = reader.size();
  const WrittenCounts written = writtenCounts(reader);
  FontCounts counts;
  counts.ranges = std::min({written.ranges, kMaxRanges, size / kRangeBytes});
  // The engine's font keeps every glyph the file holds, past those a range
  // reaches too.
  counts.glyphs = std::min(written.glyphs, size / kGlyphBytes);
  return counts;
}

// The counts are admitted before the whole file is read; a refusal costs only the header read.
FontBytes readFontBytes(const String& name, std::vector<std::uint8_t>& bytes,
                        const std::function<Bool(const FontCounts&)>& admit) {
  bytes.clear();
  iFileManager* files = iFileManager::instance();
  const std::unique_ptr<iFile> file(files ? files->openFile(name) : nullptr);
  if (!file) return FontBytes::unreadable;
  {
    // Kept in its own scope, so this reader is gone before the file is read whole.
    cFileReader reader(*file, eFileReading::headers);
    if (!admit(fontCounts(reader))) return FontBytes::refused;
  }
  switch (readFileBytesWithin(*file, bytes, fontContentBytes, kFileSlackBytes)) {
    case FileBytes::read: return FontBytes::read;
    case FileBytes::larger: return FontBytes::larger;
    case FileBytes::unreadable: break;
  }
  return FontBytes::unreadable;
}

cFont::cFont(const String& name) : cResource(name) {
  const String refused = "Specified resourse (" + name + ") is not font.";
  iResourceManager* resources = iResourceManager::instance();
  // Reading it again would fail again.
  if (resources && resources->isBrokenFile(name)) throw refused;
  std::vector<std::uint8_t> bytes;
  // Charges the map entries and glyph structs the parse would create; if the charge cannot be
  // taken, the font is refused and is not remembered as broken.
  const auto admit = [this, &name](const FontCounts& counts) {
    return m_charge.take(counts.ranges * mapEntryBytes<decltype(m_ranges)>() + counts.glyphs * sizeof(FontGlyph),
                         name, eHeldKind::font);
  };
  const FontBytes read = readFontBytes(name, bytes, admit);
  if (read == FontBytes::read && parse(bytes.data(), bytes.size())) return;
  if (read == FontBytes::larger)
    logMessage("(EE) Font '%s' is larger than a font can need; it is not read.", name.c_str());
  // Read and found broken, it keeps its charge for the run, as a picture
  // found broken does; one too large was not read and keeps nothing.
  if (resources && (read == FontBytes::read || read == FontBytes::larger))
    resources->rememberBrokenFile(name, read == FontBytes::read ? std::move(m_charge) : cHoldCharge());
  throw refused;
}

// Offsets are computed in 64 bits, so six or twenty times a 32-bit count cannot wrap. With 3
// ranges the glyph count sits at byte 26, and the file needs at least 30 bytes.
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
    // Keyed by each range's last code, so findRange can search by upper bound; a later range with
    // the same last code replaces the earlier one.
    m_ranges[range.last] = range;
  }
  m_glyphs.resize(glyphs);
  if (glyphs > 0) std::memcpy(m_glyphs.data(), bytes + glyph_count_at + 4, 20 * glyphs);
  return true;
}

const cFont::Range* cFont::findRange(UInt16 code) const {
  // The first range ending at or after the code holds it only if it starts at or before it: for a
  // range 32..126, code 20 finds that range but is refused.
  const auto it = m_ranges.lower_bound(code);
  if (it == m_ranges.end() || it->second.first > code) return nullptr;
  return &it->second;
}

Bool cFont::hasGlyph(UInt16 code) const { return findRange(code) != nullptr; }

Bool cFont::getGlyph(UInt16 code, FontGlyph* out) const {
  const Range* range = findRange(code);
  if (!range || !out) return false;
  // The range's first glyph plus the offset within the range: for a range starting at 65 with
  // glyph 10, code 67 gives index 12, which is still checked against the glyph count.
  const std::size_t index = static_cast<std::size_t>(range->glyph) + (code - range->first);
  if (index >= m_glyphs.size()) return false;
  *out = m_glyphs[index];
  return true;
}

}  // namespace Engine
