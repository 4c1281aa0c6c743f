// Particle bitmaps atlas files: the hash that names pictures, and the file's
// reader (every count and reference checked) and writer.
#include <algorithm>
#include <cstring>

#include "platform/particles/pyro_bitmaps.h"
#include "platform/particles/pyro_exception.h"

namespace PyroParticles {
namespace {

// Reads an atlas laid out as an entry count with 12-byte entries, a rect count with 16-byte rects,
// the width and height, and then exactly width * height * 4 pixel bytes, all numbers
// little-endian. Every inconsistency throws through fail.
class AtlasReader {
 public:
  AtlasReader(const std::uint8_t* data, std::size_t size, const std::string& fileName)
      : m_data(data), m_size(size), m_fileName(fileName) {}

  BitmapsAtlas read() {
    BitmapsAtlas atlas;
    // count checks a count against the bytes left before the vector is resized, so a huge count
    // fails without allocating: with 100 bytes left, 9 entries of 12 bytes are refused.
    atlas.entries.resize(count(12, "entries"));
    for (BitmapsAtlasEntry& entry : atlas.entries) {
      entry.hash = u32();
      entry.first = u32();
      entry.frames = u32();
    }
    atlas.rects.resize(count(16, "rects"));
    for (BitmapsAtlasRect& rect : atlas.rects) {
      rect.u0 = f32();
      rect.v0 = f32();
      rect.u1 = f32();
      rect.v1 = f32();
      for (float value : {rect.u0, rect.v0, rect.u1, rect.v1}) {
        // Written as a negated range test so that NaN is rejected too.
        if (!(value >= 0.0f && value <= 1.0f)) fail("a rect lies outside 0..1");
      }
    }
    for (std::size_t i = 0; i < atlas.entries.size(); ++i) {
      const BitmapsAtlasEntry& entry = atlas.entries[i];
      // Strictly rising hashes are what find's binary search needs, and they rule out two pictures
      // sharing a hash.
      if (i > 0 && !(atlas.entries[i - 1].hash < entry.hash)) fail("entries are not sorted by unique hashes");
      // Written as frames > size - first so the sum cannot overflow. A first equal to the rect
      // count passes only with zero frames.
      if (entry.first > atlas.rects.size() || entry.frames > atlas.rects.size() - entry.first) {
        fail("a picture's frames run past the " + std::to_string(atlas.rects.size()) + " rects");
      }
    }
    atlas.width = u32();
    atlas.height = u32();
    if (atlas.width == 0 || atlas.height == 0 || atlas.width > kMaxAtlasSide || atlas.height > kMaxAtlasSide) {
      fail("size " + std::to_string(atlas.width) + " x " + std::to_string(atlas.height) + " is not 1 to " +
           std::to_string(kMaxAtlasSide) + " pixels a side");
    }
    // The sides are widened before multiplying: a 2 x 3 atlas needs 24 pixel bytes.
    const std::size_t pixelBytes = std::size_t{atlas.width} * atlas.height * 4;
    // Both trailing and missing bytes fail.
    if (m_size - m_position != pixelBytes) {
      fail("holds " + std::to_string(m_size - m_position) + " pixel bytes for " + std::to_string(pixelBytes));
    }
    atlas.pixels.assign(m_data + m_position, m_data + m_size);
    return atlas;
  }

 private:
  [[noreturn]] void fail(const std::string& detail) {
    throw CPyroException("Corrupted bitmaps atlas '" + m_fileName + "': " + detail);
  }

  std::uint32_t u32() {
    // Written as a subtraction, which cannot wrap because m_position never passes m_size.
    if (m_size - m_position < 4) fail("cut short");
    const std::uint8_t* b = m_data + m_position;
    m_position += 4;
    // Lowest byte first: bytes 1, 0, 0, 0 give 1.
    return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24;
  }

  float f32() {
    const std::uint32_t raw = u32();
    float value;
    // Copies the bits unchanged into a float.
    std::memcpy(&value, &raw, sizeof value);
    return value;
  }

  std::size_t count(std::size_t recordBytes, const char* what) {
    const std::uint32_t n = u32();
    // Dividing the bytes left, instead of multiplying n by recordBytes, keeps the test from
    // overflowing.
    if (n > (m_size - m_position) / recordBytes) {
      fail(std::to_string(n) + " " + what + " cannot fit the " + std::to_string(m_size - m_position) + " bytes left");
    }
    return n;
  }

  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_position = 0;
  // Only a reference, which is valid because readBitmapsAtlas uses the reader within a single
  // call.
  const std::string& m_fileName;
};

void putU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  // Lowest byte first, matching the reader's u32.
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void putF32(std::vector<std::uint8_t>& out, float value) {
  std::uint32_t raw;
  std::memcpy(&raw, &value, sizeof raw);
  putU32(out, raw);
}

}  // namespace

// Adds each byte into the hash and mixes it with shifts, then mixes the whole once more. Each byte
// is taken as a signed char, so bytes above 127 add a negative amount. The empty name hashes to 0.
std::uint32_t hashName(const char* name) {
  std::uint32_t h = 0;
  for (const char* c = name; *c; ++c) {
    h += static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(*c)));
    h += h << 10;
    h ^= h >> 6;
  }
  h += h << 3;
  h ^= h >> 11;
  h += h << 15;
  return h;
}

const BitmapsAtlasEntry* BitmapsAtlas::find(const char* picture) const {
  const std::uint32_t hash = hashName(picture);
  // lower_bound relies on entries sorted by hash, which read checks. A name whose hash is absent
  // gives null.
  const auto it = std::lower_bound(entries.begin(), entries.end(), hash,
                                   [](const BitmapsAtlasEntry& entry, std::uint32_t h) { return entry.hash < h; });
  return it != entries.end() && it->hash == hash ? &*it : nullptr;
}

BitmapsAtlas readBitmapsAtlas(const std::uint8_t* data, std::size_t size, const std::string& fileName) {
  return AtlasReader(data, size, fileName).read();
}

std::vector<std::uint8_t> writeBitmapsAtlas(const BitmapsAtlas& atlas) {
  // Sorted on a copy, so the caller's atlas is unchanged and the written entries come out in the
  // order read checks for.
  std::vector<BitmapsAtlasEntry> entries = atlas.entries;
  std::sort(entries.begin(), entries.end(),
            [](const BitmapsAtlasEntry& a, const BitmapsAtlasEntry& b) { return a.hash < b.hash; });
  std::vector<std::uint8_t> out;
  // The 16 extra bytes are for the two counts and the two sides.
  out.reserve(16 + entries.size() * 12 + atlas.rects.size() * 16 + atlas.pixels.size());
  putU32(out, static_cast<std::uint32_t>(entries.size()));
  for (const BitmapsAtlasEntry& entry : entries) {
    putU32(out, entry.hash);
    putU32(out, entry.first);
    putU32(out, entry.frames);
  }
  putU32(out, static_cast<std::uint32_t>(atlas.rects.size()));
  for (const BitmapsAtlasRect& rect : atlas.rects) {
    for (float value : {rect.u0, rect.v0, rect.u1, rect.v1}) putF32(out, value);
  }
  putU32(out, atlas.width);
  putU32(out, atlas.height);
  // The pixels are written as given; read accepts them only if there are width * height * 4 of
  // them.
  out.insert(out.end(), atlas.pixels.begin(), atlas.pixels.end());
  return out;
}

}  // namespace PyroParticles
