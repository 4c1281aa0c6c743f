// What the art tool tells the game it may leave undrawn: opaque pictures
// and the bands of a frame's clear middle, a texel away from anything seen.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "clear_bands.h"

namespace {

// A w x h frame, transparent inside the rectangle [x0, x1) x [y0, y1) and
// opaque white elsewhere.
std::vector<std::uint8_t> frameWithHole(int w, int h, int x0, int y0, int x1, int y1) {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool hole = x >= x0 && x < x1 && y >= y0 && y < y1;
      for (int i = 0; i < 4; ++i) rgba.push_back(hole ? 0 : 255);
    }
  return rgba;
}

TEST(ClearBands, AHoleGivesOneBandATexelInsideIt) {
  const auto bands = ArtGen::findClearBands(frameWithHole(20, 16, 3, 2, 17, 14), 20, 16, 2);
  ASSERT_EQ(bands.size(), 1u);
  EXPECT_EQ(bands[0].frame, 2);
  EXPECT_EQ(bands[0].x, 4);
  EXPECT_EQ(bands[0].y, 3);
  EXPECT_EQ(bands[0].w, 12);
  EXPECT_EQ(bands[0].h, 10);
}

TEST(ClearBands, NoneWhenTheMiddleIsSeenOrTheHoleIsSmall) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> rgba;
  };
  std::vector<std::uint8_t> faint = frameWithHole(20, 16, 3, 2, 17, 14);
  faint[(8 * 20 + 10) * 4 + 3] = 1;  // one faint texel at the centre
  std::vector<std::uint8_t> dark = frameWithHole(20, 16, 3, 2, 17, 14);
  dark[(8 * 20 + 10) * 4] = 1;  // colour without alpha (an added blend shows it)
  const Case cases[] = {
      {"opaque", frameWithHole(20, 16, 0, 0, 0, 0)},
      {"faint centre", faint},
      {"coloured centre", dark},
      {"a small hole", frameWithHole(20, 16, 7, 5, 13, 11)},
  };
  for (const Case& c : cases) EXPECT_TRUE(ArtGen::findClearBands(c.rgba, 20, 16, 0).empty()) << c.name;
}

TEST(ClearBands, ARoundHoleGivesStackedBandsInsideIt) {
  const int w = 64, h = 48;
  std::vector<std::uint8_t> rgba;
  const auto inside = [](int x, int y) { return (x - 32) * (x - 32) + (y - 24) * (y - 24) < 20 * 20; };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int i = 0; i < 4; ++i) rgba.push_back(inside(x, y) ? 0 : 0x60);
  const auto bands = ArtGen::findClearBands(rgba, w, h, 0);
  ASSERT_GT(bands.size(), 2u);
  for (std::size_t i = 0; i < bands.size(); ++i) {
    if (i > 0) {
      EXPECT_EQ(bands[i].y, bands[i - 1].y + bands[i - 1].h);
    }
    // Every texel a filtered draw might sample for a band's pixels is clear.
    for (int y = bands[i].y - 1; y <= bands[i].y + bands[i].h; ++y)
      for (int x = bands[i].x - 1; x <= bands[i].x + bands[i].w; ++x)
        EXPECT_TRUE(inside(x, y)) << x << "," << y;
  }
}

TEST(ClearBands, OpaqueMeansEveryAlphaFull) {
  EXPECT_TRUE(ArtGen::isOpaque(frameWithHole(4, 4, 0, 0, 0, 0)));
  EXPECT_FALSE(ArtGen::isOpaque(frameWithHole(4, 4, 1, 1, 2, 2)));
  EXPECT_FALSE(ArtGen::isOpaque({}));
}

}  // namespace
