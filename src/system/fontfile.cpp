/*
 * Reads a font file with a little-endian cursor: the magic, a counted list of six-byte ranges,
 * then a counted list of twenty-byte glyphs of five Floats each. Both members are cleared first
 * and replaced only after both lists have been read whole, so a failure leaves them empty.
 */
#include "system/fontfile.h"

#include <cstring>

namespace {

constexpr std::size_t kRangeBytes = 6;
constexpr std::size_t kGlyphBytes = 20;

class cReader {
 public:
  explicit cReader(const std::vector<std::uint8_t>& bytes) : m_bytes(bytes) {}
  std::size_t left() const { return m_bytes.size() - m_at; }
  Bool u32(UInt& out) {
    if (left() < 4) return false;
    // Bytes are assembled lowest first, whatever the machine's byte order.
    out = static_cast<UInt>(m_bytes[m_at]) | static_cast<UInt>(m_bytes[m_at + 1]) << 8 |
          static_cast<UInt>(m_bytes[m_at + 2]) << 16 | static_cast<UInt>(m_bytes[m_at + 3]) << 24;
    m_at += 4;
    return true;
  }
  UInt16 u16() {
    const UInt16 value = static_cast<UInt16>(m_bytes[m_at] | m_bytes[m_at + 1] << 8);
    m_at += 2;
    return value;
  }
  Float f32() {
    UInt bits = 0;
    u32(bits);
    Float value = 0.0f;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
  }

 private:
  const std::vector<std::uint8_t>& m_bytes;
  std::size_t m_at = 0;
};

}  // namespace

Bool cFontFile::parse(const std::vector<std::uint8_t>& bytes) {
  m_ranges.clear();
  m_glyphs.clear();
  cReader in(bytes);
  UInt magic = 0, range_count = 0, glyph_count = 0;
  if (!in.u32(magic) || magic != kMagic || !in.u32(range_count)) return false;
  // Dividing the bytes left, instead of multiplying the count, cannot overflow. It also keeps the
  // unchecked u16 reads below inside the buffer: 13 bytes left admit 2 ranges.
  if (range_count > in.left() / kRangeBytes) return false;
  std::vector<Range> ranges(range_count);
  for (Range& r : ranges) {
    r.first = in.u16();
    r.last = in.u16();
    r.firstGlyph = in.u16();
  }
  // The same check for glyphs keeps every f32 read in bounds: 45 bytes left admit 2 glyphs.
  if (!in.u32(glyph_count) || glyph_count > in.left() / kGlyphBytes) return false;
  std::vector<Glyph> glyphs(glyph_count);
  for (Glyph& g : glyphs) {
    g.left = in.f32();
    g.top = in.f32();
    g.right = in.f32();
    g.bottom = in.f32();
    g.advance = in.f32();
  }
  m_ranges = std::move(ranges);
  m_glyphs = std::move(glyphs);
  return true;
}
