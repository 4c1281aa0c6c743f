// A particle bitmaps atlas from untrusted bytes: the reader either refuses it
// with the kit's exception or holds an atlas whose every frame is in range and
// which writes back to the very same bytes.
#include <cstdint>
#include <algorithm>
#include <cstdlib>

#include "platform/particles/pyro.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace PyroParticles;
  BitmapsAtlas atlas;
  try {
    atlas = readBitmapsAtlas(data, size, "fuzz.pba");
  } catch (const CPyroException&) {
    return 0;
  }
  for (const BitmapsAtlasEntry& entry : atlas.entries) {
    if (std::uint64_t{entry.first} + entry.frames > atlas.rects.size()) std::abort();
  }
  if (atlas.pixels.size() != std::size_t{atlas.width} * atlas.height * 4) std::abort();
  const std::vector<std::uint8_t> written = writeBitmapsAtlas(atlas);
  if (written.size() != size || !std::equal(written.begin(), written.end(), data)) std::abort();
  return 0;
}
