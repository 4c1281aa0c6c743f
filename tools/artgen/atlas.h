#pragma once
// The particle bitmaps atlas file: named pictures of one or more frames in
// one RGBA texture. Layout: u32 entry count; entries {u32 hash, u32 first
// rect, u32 frames} sorted by unsigned hash; u32 rect count; rects {f32 u0,
// v0, u1, v1}; u32 width, u32 height; RGBA rows from the top.
#include <cstdint>
#include <string>
#include <vector>

namespace ArtGen {

// One-at-a-time hash over the name's bytes taken as signed 8-bit values.
std::uint32_t hashName(const std::string& name);

struct AtlasRect {
  int x = 0, y = 0, w = 0, h = 0;  // pixels
};

struct AtlasPicture {
  std::string name;
  std::vector<AtlasRect> frames;
};

// Throws std::runtime_error when two names share a hash or a rect leaves
// the texture.
std::string encodeAtlas(const std::vector<AtlasPicture>& pictures, int width, int height,
                        const std::vector<std::uint8_t>& rgba);

}  // namespace ArtGen
