// Floating texts: rising, fading and leaving, in list order.
#include <cstring>

#include "system/floatingtext.h"
#include "system_fixture.h"

namespace SystemTest {
namespace {

class cFloatingText : public SystemFixture {
 protected:
  void SetUp() override {
    SystemFixture::SetUp();
    writePng("font.png", 64, 64);
    // Digits, '+' and '$' as 8 x 8 glyphs, advance 8.
    std::string fnt = "tnof";
    auto u32 = [&fnt](UInt v) {
      for (Int i = 0; i < 4; ++i) fnt += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    u32(1);
    for (UInt16 v : {UInt16(32), UInt16(127), UInt16(0)}) {
      fnt += static_cast<char>(v & 0xFF);
      fnt += static_cast<char>(v >> 8);
    }
    u32(96);
    for (Int i = 0; i < 96; ++i)
      for (Float f : {0.0f, 1.0f, 0.125f, 0.875f, 0.125f}) {
        UInt bits = 0;
        std::memcpy(&bits, &f, 4);
        u32(bits);
      }
    write("digits.fnt", fnt);
    start();
    record();
  }
};

TEST_F(cFloatingText, ItemsRiseFadeAndLeaveWhenTheirAlphaIsSpent) {
  ::cFloatingText floating(xml(R"(<floating speed="40" speed_alpha="2" string_before="+" string_after="$">
      <font texture="font.png" font="digits.fnt" align="1" localized="0"/></floating>)"));
  floating.addNumber(15, Vector2(100, 200));
  floating.update(0.125f);
  floating.addNumber(7, Vector2(10, 20));
  floating.update(0.125f);
  floating.update(0.125f);
  m_recorder->forget();
  floating.draw();
  renderer()->flush();
  ASSERT_EQ(m_recorder->draws.size(), 1u);
  // "+15$" then "+7$": 7 quads, the first item 0.375 s old, the second 0.25 s.
  const DrawRecord& d = m_recorder->draws[0];
  ASSERT_EQ(d.quads(), 7u);
  // Traced with speed 40 and speed_alpha 2, the first item has y = 200 - 40 * 0.375 = 185 and
  // alpha 1 - 2 * 0.375 = 0.25, byte 63. The second has y = 20 - 40 * 0.25 = 10 and alpha 0.5,
  // byte 127.
  EXPECT_FLOAT_EQ(d.vertices[0].y, 185.0f);
  // "+15$" takes four quads, which is 16 vertices, so vertex 16 starts "+7$".
  EXPECT_FLOAT_EQ(d.vertices[16].y, 10.0f);
  EXPECT_EQ(d.vertices[0].colour >> 24, 63u);
  EXPECT_EQ(d.vertices[16].colour >> 24, 127u);
  // At speed_alpha 2 an item lasts half a second.
  floating.update(0.125f);
  // The first item is 0.5 s old here and is dropped; the second reaches 0.5 s at the next update.
  EXPECT_EQ(floating.getCount(), 1u);
  floating.update(0.125f);
  EXPECT_EQ(floating.getCount(), 0u);
}

TEST_F(cFloatingText, TextsTakeTheSameFramingAsNumbers) {
  ::cFloatingText floating(xml(R"(<floating string_before="[" string_after="]">
      <font texture="font.png" font="digits.fnt" align="1" localized="0"/></floating>)"));
  floating.addText("ok", Vector2(0, 0));
  m_recorder->forget();
  floating.draw();
  renderer()->flush();
  ASSERT_EQ(m_recorder->draws.size(), 1u);
  // "[ok]" is four glyphs, one quad each.
  EXPECT_EQ(m_recorder->draws[0].quads(), 4u);
  // Defaults: one pixel up and one alpha a second.
  floating.update(0.5f);
  m_recorder->forget();
  floating.draw();
  renderer()->flush();
  // y = 0 - 1 * 0.5.
  EXPECT_NEAR(m_recorder->draws[0].vertices[0].y, -0.5f, 1e-5f);
}

TEST_F(cFloatingText, WithoutAnElementItStillTakesAndDropsItems) {
  ::cFloatingText floating(nullptr);
  floating.addNumber(3, Vector2(0, 0));
  floating.draw();
  floating.update(2.0f);
  EXPECT_EQ(floating.getCount(), 0u);
}

}  // namespace
}  // namespace SystemTest
