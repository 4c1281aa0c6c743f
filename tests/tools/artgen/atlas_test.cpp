// The particle atlas file: the name hash, the entry order, consecutive
// frame rectangles and the pixel block.
#include <gtest/gtest.h>

#include <cstring>

#include "atlas.h"

namespace {

std::uint32_t get32(const std::string& s, std::size_t at) {
  std::uint32_t v;
  std::memcpy(&v, s.data() + at, 4);
  return v;
}

float getFloat(const std::string& s, std::size_t at) {
  float v;
  std::memcpy(&v, s.data() + at, 4);
  return v;
}

TEST(AtlasHash, IsTheOneAtATimeHashOverSignedBytes) {
  EXPECT_EQ(ArtGen::hashName(""), 0u);
  // Worked by hand from the algorithm: one byte 'a' (97).
  std::uint32_t h = 97;
  h += h << 10;
  h ^= h >> 6;
  h += h << 3;
  h ^= h >> 11;
  h += h << 15;
  EXPECT_EQ(ArtGen::hashName("a"), h);
  // A byte above 127 adds a negative amount.
  std::uint32_t s = 0xFFFFFFFFu;  // -1 as 0xFF taken signed
  s += s << 10;
  s ^= s >> 6;
  s += s << 3;
  s ^= s >> 11;
  s += s << 15;
  EXPECT_EQ(ArtGen::hashName("\xFF"), s);
}

TEST(AtlasFile, SortsEntriesByHashWithConsecutiveFrames) {
  const std::vector<ArtGen::AtlasPicture> pictures = {
      {"puff", {{0, 0, 4, 4}, {4, 0, 4, 4}}},
      {"dot", {{0, 4, 2, 2}}},
  };
  const std::vector<std::uint8_t> rgba(8 * 8 * 4, 7);
  const std::string file = ArtGen::encodeAtlas(pictures, 8, 8, rgba);
  ASSERT_EQ(get32(file, 0), 2u);
  const std::uint32_t h0 = get32(file, 4), h1 = get32(file, 16);
  EXPECT_LT(h0, h1);
  const bool dot_first = h0 == ArtGen::hashName("dot");
  EXPECT_EQ(get32(file, dot_first ? 12 : 24), 1u);        // dot: one frame
  EXPECT_EQ(get32(file, dot_first ? 20 : 8), dot_first ? 1u : 0u);  // puff's first rect
  EXPECT_EQ(get32(file, 28), 3u);                          // rect count
  const std::size_t puff_rect = 32 + (dot_first ? 16 : 0);
  EXPECT_FLOAT_EQ(getFloat(file, puff_rect + 16), 0.5f);   // second puff frame u0 = 4 / 8
  EXPECT_FLOAT_EQ(getFloat(file, puff_rect + 24), 1.0f);   // its u1
  const std::size_t size_at = 32 + 3 * 16;
  EXPECT_EQ(get32(file, size_at), 8u);
  EXPECT_EQ(get32(file, size_at + 4), 8u);
  EXPECT_EQ(file.size(), size_at + 8 + rgba.size());
}

TEST(AtlasFile, RefusesFramesOutsideTheTexture) {
  const std::vector<std::uint8_t> rgba(4 * 4 * 4, 0);
  EXPECT_THROW(ArtGen::encodeAtlas({{"dot", {{2, 2, 4, 4}}}}, 4, 4, rgba), std::runtime_error);
}

}  // namespace
