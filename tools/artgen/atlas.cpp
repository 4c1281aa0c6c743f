/*
 * Writes the particle atlas file. hashName keys each picture; encodeAtlas sorts pictures by that
 * key and writes the entry table, the rects as texture fractions, the size and the raw pixels.
 * put32 and putFloat write each number as four bytes, lowest byte first.
 */
#include "atlas.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace ArtGen {

namespace {

void put32(std::string& out, std::uint32_t v) {
  // Lowest byte first, e.g. 0x01020304 is written as 04 03 02 01.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void putFloat(std::string& out, float f) {
  std::uint32_t v;
  // Copies the float's bit pattern unchanged into an integer for put32.
  std::memcpy(&v, &f, 4);
  put32(out, v);
}

}  // namespace

std::uint32_t hashName(const std::string& name) {
  std::uint32_t h = 0;
  for (const char c : name) {
    // Each byte is sign-extended, e.g. byte 0xE9 adds 0xFFFFFFE9 rather than 0xE9.
    h += static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
    h += h << 10;
    h ^= h >> 6;
  }
  h += h << 3;
  h ^= h >> 11;
  h += h << 15;
  return h;
}

std::string encodeAtlas(const std::vector<AtlasPicture>& pictures, int width, int height,
                        const std::vector<std::uint8_t>& rgba) {
  std::vector<std::pair<std::uint32_t, const AtlasPicture*>> sorted;
  for (const AtlasPicture& picture : pictures) sorted.emplace_back(hashName(picture.name), &picture);
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // After sorting, equal hashes sit next to each other, so one pass finds any clash.
  for (std::size_t i = 1; i < sorted.size(); ++i)
    if (sorted[i].first == sorted[i - 1].first)
      throw std::runtime_error("atlas: " + sorted[i - 1].second->name + " and " + sorted[i].second->name + " share a hash");
  std::string out;
  put32(out, static_cast<std::uint32_t>(sorted.size()));
  // first is the index of each picture's first rect; for example, pictures of 2 and 3 frames get
  // first 0 and 2, and the rect count is 5.
  std::uint32_t first = 0;
  for (const auto& [hash, picture] : sorted) {
    put32(out, hash);
    put32(out, first);
    put32(out, static_cast<std::uint32_t>(picture->frames.size()));
    first += static_cast<std::uint32_t>(picture->frames.size());
  }
  put32(out, first);
  // Rects follow the same sorted order, so each entry's first indexes its own rects.
  for (const auto& entry : sorted)
    for (const AtlasRect& r : entry.second->frames) {
      if (r.x < 0 || r.y < 0 || r.x + r.w > width || r.y + r.h > height)
        throw std::runtime_error("atlas: a frame of " + entry.second->name + " leaves the texture");
      // For example, x 16 and w 16 on width 64 give u0 0.25 and u1 0.5.
      putFloat(out, static_cast<float>(r.x) / width);
      putFloat(out, static_cast<float>(r.y) / height);
      putFloat(out, static_cast<float>(r.x + r.w) / width);
      putFloat(out, static_cast<float>(r.y + r.h) / height);
    }
  put32(out, static_cast<std::uint32_t>(width));
  put32(out, static_cast<std::uint32_t>(height));
  out.append(reinterpret_cast<const char*>(rgba.data()), rgba.size());
  return out;
}

}  // namespace ArtGen
