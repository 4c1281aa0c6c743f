/*
 * Checks DXColor, a colour with float channels. Packing to 32-bit ARGB and ABGR clamps each
 * channel to 0..1, maps NaN to 0 and rounds channel×255 to the nearest byte. Unpacking divides
 * each byte by 255. Arithmetic and equality work per channel.
 */
#include "math/color.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr Float k = 1.0f / 255.0f;

TEST(Color, Packing) {
  struct Case {
    DXColor color;
    UInt argb;
    UInt abgr;
  };
  // 0.998×255 = 254.49 rounds to 0xFE. (0.5/255)×255 = 0.5 rounds up to 1. 1.5 and 2 clamp to
  // 0xFF, and −0.2 clamps to 0.
  const Case cases[] = {
      {{1, 0.5f, 0, 1}, 0xFFFF8000u, 0xFF0080FFu},
      {{1.5f, -0.2f, 0.25f, 2}, 0xFFFF0040u, 0xFF4000FFu},
      {{0.998f, 0, 0, 0}, 0x00FE0000u, 0x000000FEu},
      {{0.5f / 255.0f, 0, 0, 0}, 0x00010000u, 0x00000001u},
      {{0, 0, 0, 0}, 0u, 0u},
      {{NAN, 0, 0, 1}, 0xFF000000u, 0xFF000000u},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.color.toARGB(), c.argb) << std::hex << c.argb;
    EXPECT_EQ(c.color.toD3DColor(), c.argb);
    EXPECT_EQ(c.color.toABGR(), c.abgr);
  }
}

TEST(Color, Unpacking) {
  DXColor c;
  c.fromARGB(0x80FF0000u);
  EXPECT_EQ(c, DXColor(1, 0, 0, 128 * k));
  EXPECT_NEAR(c.a, 0.50196f, 1e-5f);

  DXColor keep(0.1f, 0.1f, 0.1f, 0.3f);
  // fromRGB replaces only red, green and blue, so alpha stays 0.3.
  keep.fromRGB(0x00FF00);
  EXPECT_EQ(keep, DXColor(0, 1, 0, 0.3f));
}

TEST(Color, EveryByteRoundTrips) {
  for (UInt byte = 0; byte < 256; ++byte) {
    // Each channel gets a different byte, so a swapped or lost channel would change the packed
    // value.
    const UInt packed = (byte << 24) | ((255 - byte) << 16) | (byte << 8) | ((byte * 7) & 0xFF);
    DXColor c;
    EXPECT_EQ(c.fromARGB(packed).toARGB(), packed);
  }
  EXPECT_EQ(DXColor().fromARGB(0xFFFFFFFFu), DXColor(1, 1, 1, 1));
}

TEST(Color, Arithmetic) {
  const DXColor a(0.5f, 0.25f, 1, 1);
  const DXColor b(0.25f, 0.25f, 0.5f, 0.5f);
  EXPECT_EQ(a + b, DXColor(0.75f, 0.5f, 1.5f, 1.5f));
  EXPECT_EQ(a - b, DXColor(0.25f, 0, 0.5f, 0.5f));
  EXPECT_EQ(a * 2, DXColor(1, 0.5f, 2, 2));
  EXPECT_EQ(DXColor::scaledBy(2, a), a * 2);
  EXPECT_EQ(a / 4, a * 0.25f);
  const Float third = 1.0f / 3.0f;
  EXPECT_EQ(DXColor(0.3f, 0.3f, 0.3f, 0.3f) / 3, DXColor(0.3f, 0.3f, 0.3f, 0.3f) * third);

  DXColor c = a;
  c += b;
  c -= b;
  EXPECT_EQ(c, a);
  c *= 2;
  c /= 2;
  EXPECT_EQ(c, a);

  EXPECT_TRUE(DXColor(0.5f, 0.5f, 0.5f, 1) == DXColor(0.5f, 0.5f, 0.5f, 1));
  EXPECT_TRUE(DXColor(0.5f, 0.5f, 0.5f, 1) != DXColor(0.5f, 0.5f, std::nextafter(0.5f, 1.0f), 1));
}

}  // namespace
