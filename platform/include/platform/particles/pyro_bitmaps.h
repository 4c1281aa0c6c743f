#pragma once
// Particle bitmaps atlases: one texture holding many named pictures, each a
// run of animation frames given as texture rectangles. Effect files name an
// atlas and a picture per shape; the program loads atlases (IPyroBitmapsFileLoader)
// and the kit reads frames from them (IPyroBitmapsFile).
//
// The atlas file (little-endian, no header):
//   u32 entry count; entries {u32 hash, u32 first rect, u32 frames}, sorted by
//   hash ascending as unsigned numbers; u32 rect count; rects {f32 u0, v0, u1,
//   v1} (texture coordinates 0..1); u32 width; u32 height; width x height
//   pixels of bytes R, G, B, A, rows from the top.
// Pictures are found by hashName of their name; frame k of a picture is rect
// first + k.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/particles/pyro_graphics.h"

namespace PyroParticles {

class IPyroBitmapsFile {
 public:
  virtual ~IPyroBitmapsFile() = default;
  virtual const char* GetName() const = 0;
  // 0 when the atlas has no such picture.
  virtual int GetFrameCount(const char* picture) const = 0;
  // The atlas texture and the frame's rectangle and size in pixels; null (the
  // outputs untouched) when the picture or the frame does not exist.
  virtual PyroGraphics::ITexture* GetFrame(const char* picture, std::uint32_t frame, int* width, int* height,
                                           float* u0, float* v0, float* u1, float* v1) = 0;
};

class IPyroBitmapsFileLoader {
 public:
  virtual ~IPyroBitmapsFileLoader() = default;
  // The atlas of that file name, counted once more; null or a throw of
  // CPyroException when it cannot be had (the shape asking gets no frames, or
  // the effect fails to load).
  virtual IPyroBitmapsFile* Load(const char* fileName, const char* pictureName) = 0;
  // Gives back one count of a file from Load.
  virtual void Release(IPyroBitmapsFile* file) = 0;
};

// The one-at-a-time hash of the name's bytes, each taken as a signed byte; ""
// hashes to 0.
std::uint32_t hashName(const char* name);

struct BitmapsAtlasEntry {
  std::uint32_t hash = 0;
  std::uint32_t first = 0;
  std::uint32_t frames = 0;
};

struct BitmapsAtlasRect {
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

// An atlas file's content.
struct BitmapsAtlas {
  std::vector<BitmapsAtlasEntry> entries;
  std::vector<BitmapsAtlasRect> rects;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> pixels;  // R, G, B, A rows from the top

  // The entry of the picture, null when there is none.
  const BitmapsAtlasEntry* find(const char* picture) const;
};

// Largest atlas side either way, in pixels.
constexpr std::uint32_t kMaxAtlasSide = 8192;

// Reads an atlas file; throws CPyroException naming fileName when the bytes
// are not a whole, consistent atlas (counts beyond the bytes, unsorted or
// repeated hashes, frames beyond the rects, rects outside 0..1, a side of 0 or
// above kMaxAtlasSide, missing or extra pixel bytes).
BitmapsAtlas readBitmapsAtlas(const std::uint8_t* data, std::size_t size, const std::string& fileName);
// The file bytes of an atlas; entries are written sorted by hash.
std::vector<std::uint8_t> writeBitmapsAtlas(const BitmapsAtlas& atlas);

}  // namespace PyroParticles
