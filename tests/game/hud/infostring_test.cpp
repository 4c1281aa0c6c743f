// The info string: the characters it finds in its font, its flight in,
// hold and flight out, the dots it draws on their wave, its end once it
// has left the screen, and a mask of the wrong size.
#include "game/controls/hud/infostring.h"

#include <cmath>

#include "hud_fixture.h"

namespace HudTest {
namespace {

// Three characters of 2 x 2 dots: "0" lights its top row, "7" its left
// column, "A" one dot; the mask rows are 6 bytes long.
const char* kFile = R"(<i><dot rect="0 0 2 2" dots_delta="4" amplitude="3"/>
  <font width="2" height="2" symbols="07A" file="game/font.mask"/></i>)";
const std::string kMask(
    "\0\0\0\1\0\1"
    "\1\1\0\1\1\1",
    12);

class InfoString : public HudFixture {
 protected:
  void start(const std::string& mask) {
    write("game/infostring.xml", kFile);
    write("game/font.mask", mask);
    startHud();
  }
};

TEST_F(InfoString, KeepsTheCharactersOfItsFontWithoutGaps) {
  start(kMask);
  cInfoString info;
  struct Case {
    Int number;
    std::vector<Int> starts;
  };
  const Case cases[] = {{7, {0, 2}}, {70, {2, 0}}, {707, {2, 0, 2}}, {123, {}}};
  for (const Case& c : cases) {
    info.showNumber(c.number);
    std::vector<Int> starts;
    for (const cSymbol& symbol : info.getCharacters()) starts.push_back(symbol.getStart());
    EXPECT_EQ(starts, c.starts) << c.number;
  }
  info.show("%s!", "A7x");
  ASSERT_EQ(info.getCharacters().size(), 2u);
  EXPECT_EQ(info.getCharacters()[0].getStart(), 4);
}

TEST_F(InfoString, FliesInHoldsCentredForASecondAndFliesOut) {
  start(kMask);
  cInfoString info;
  info.showNumber(7);
  EXPECT_TRUE(info.isActive());
  EXPECT_FLOAT_EQ(info.getX(), 960.0f);
  EXPECT_FLOAT_EQ(info.getY(), (640.0f - 2.0f * 4.0f) / 2.0f);
  // Two characters of two columns, four units apart: centred at 472.
  info.update(0.5f);
  EXPECT_EQ(info.getStage(), cInfoString::kFlyingIn);
  EXPECT_FLOAT_EQ(info.getX(), 510.0f);
  info.update(0.1f);
  EXPECT_EQ(info.getStage(), cInfoString::kHolding);
  EXPECT_FLOAT_EQ(info.getX(), 472.0f);
  info.update(0.5f);
  EXPECT_EQ(info.getStage(), cInfoString::kHolding);
  info.update(0.5f);
  EXPECT_EQ(info.getStage(), cInfoString::kFlyingOut);
  info.update(0.1f);
  EXPECT_FLOAT_EQ(info.getX(), 382.0f);
}

TEST_F(InfoString, DrawsTheLitDotsOfEachColumnOnItsWave) {
  start(kMask);
  cInfoString info;
  info.showNumber(7);
  info.update(0.6f);
  drawnQuads();
  info.draw();
  const std::vector<Quad> quads = drawnQuads();
  // "0": two dots of its top row; "7": the two dots of its left column.
  ASSERT_EQ(quads.size(), 4u);
  const Float phase = 6.0f;
  const Float x = 472.0f, y = 316.0f;
  const Float expected[4][2] = {{x, y + std::sin(phase) * 3.0f},
                                {x + 4.0f, y + std::sin(phase + 0.2f) * 3.0f},
                                {x + 8.0f, y + std::sin(phase + 0.4f) * 3.0f},
                                {x + 8.0f, y + std::sin(phase + 0.4f) * 3.0f + 4.0f}};
  for (Int i = 0; i < 4; ++i) {
    EXPECT_NEAR(quads[static_cast<std::size_t>(i)].left + 0.5f, expected[i][0], 1e-3f) << i;
    EXPECT_NEAR(quads[static_cast<std::size_t>(i)].top + 0.5f, expected[i][1], 1e-3f) << i;
  }
}

TEST_F(InfoString, EndsOnceNothingIsLeftOnTheScreen) {
  start(kMask);
  cInfoString info;
  info.showNumber(7);
  info.update(0.6f);
  info.update(1.0f);
  for (Int i = 0; i < 6; ++i) info.update(0.1f);
  info.draw();
  EXPECT_FALSE(info.isActive()) << "every column is left of the screen";

  info.show("xyz");
  EXPECT_TRUE(info.getCharacters().empty());
  info.draw();
  EXPECT_FALSE(info.isActive()) << "a text the font lacks ends at the first draw";
}

TEST_F(InfoString, AMaskOfTheWrongSizeIsReadAsFarAsItGoes) {
  start(std::string("\0\0", 2));
  cInfoString info;
  EXPECT_TRUE(logged("Font mask 'game/font.mask' size should be 12"));
  EXPECT_TRUE(info.isLit(0));
  EXPECT_TRUE(info.isLit(1));
  EXPECT_FALSE(info.isLit(2));
  EXPECT_FALSE(info.isLit(12));
}

// The mask's size comes from the layout: one past 1 MiB of dots gives no
// mask, and its file is never read, however large.
TEST_F(InfoString, AFontOfMoreDotsThanAMaskMayHoldHasNone) {
  write("game/infostring.xml", R"(<i><dot rect="0 0 2 2" dots_delta="4" amplitude="3"/>
    <font width="1024" height="512" symbols="07A" file="game/font.mask"/></i>)");
  write("game/font.mask", std::string(1024 * 512 * 3, '\1'));
  startHud();
  cInfoString info;
  EXPECT_TRUE(logged("(EE) 'game/infostring.xml': a font of 1024 x 512 dots and 3 symbols has no mask."));
  EXPECT_FALSE(logged("Font mask"));
  info.show("07");
  EXPECT_TRUE(info.getCharacters().empty());
}

}  // namespace
}  // namespace HudTest
