// A whole art run over a small recipe folder: sheets with sprites, strips
// and variants, a whole picture, the atlas, the sprite list and manifest,
// and the recipe errors that stop the run.
#include <gtest/gtest.h>

#include "art_run.h"
#include "painter.h"
#include "files.h"
#include "sprite_list.h"
#include "test_support.h"
#include "xml.h"

namespace {

// The each element repeats its frame with f = 0, 1 and 2, so the dot's y evaluates to 2, 3 and 4
// across the three frames. The grey variant takes its own hotspot of 0 0.
const char* const kRecipe = R"(<art>
  <def name="dot"><circle cx="0" cy="0" r="3" fill="ffffffff"/></def>
  <sheet file="gfx/t.png" width="64" height="64">
    <sprite name="t.box" w="10" h="6"><rect x="0" y="0" w="10" h="6" fill="ff00ff00"/></sprite>
    <variant name="t.box_grey" of="t.box" grey="1" hotspot="0 0"/>
    <sprite name="t.blink" w="8" h="8" frames="3" hotspot="4 8">
      <each var="f" values="0 1 2"><frame><use def="dot" x="4" y="{= 2 + {f}}"/></frame></each>
    </sprite>
  </sheet>
  <picture file="gfx/pic.png" name="pic" w="20" h="10"><rect x="0" y="0" w="20" h="10" fill="ff0000ff"/></picture>
  <picture file="gfx/ring.png" name="ring" w="40" h="40"><ring cx="20" cy="20" r1="20" r2="16" fill="ff00ff00"/></picture>
  <atlas file="particles/t.pba" width="32" height="32">
    <shape name="dot" w="8" h="8"><use def="dot" x="4" y="4"/></shape>
  </atlas>
</art>)";

class ArtRunFixture : public ::testing::Test {
 protected:
  void SetUp() override { m_dir = TestSupport::freshDir("art"); }
  // The arguments are the recipes, a font folder, the stage, the sprite list and the manifest.
  // Every path except the fonts lies under the fresh folder.
  ArtGen::ArtRun run() const {
    return {m_dir + "recipes", "/usr/share/fonts/truetype/dejavu", m_dir + "stage", m_dir + "gen/sprites.xml", m_dir + "m.txt"};
  }
  std::string m_dir;
};

using ArtRun = ArtRunFixture;

TEST_F(ArtRun, DrawsSheetsPicturesAndTheAtlasAndListsThem) {
  TestSupport::writeFile(m_dir + "recipes/a.xml", kRecipe);
  std::string error;
  ASSERT_TRUE(ArtGen::runArt(run(), error)) << error;
  // The manifest holds one written file per line, in alphabetical order here rather than recipe
  // order.
  EXPECT_EQ(TestSupport::readFile(m_dir + "m.txt"), "gfx/pic.png\ngfx/ring.png\ngfx/t.png\nparticles/t.pba\n");
  const DataKit::cSpriteList sprites =
      DataKit::cSpriteList::fromXml(TestSupport::readFile(m_dir + "gen/sprites.xml"), "sprites.xml");
  const DataKit::SpriteInfo* blink = sprites.find("t.blink");
  ASSERT_NE(blink, nullptr);
  EXPECT_LE(blink->x + 3 * blink->w, 64);  // a strip's cells lie in one row
  EXPECT_EQ(blink->frames, 3);
  // The hotspot attribute gives blink y 8. The box has none, so its x is 10 / 2 = 5.
  EXPECT_EQ(blink->hotspot_y, 8.0);
  const DataKit::SpriteInfo* box = sprites.find("t.box");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->hotspot_x, 5.0);  // centre by default
  // The variant's hotspot of 0 0 replaces the one it would inherit from t.box.
  EXPECT_EQ(sprites.find("t.box_grey")->hotspot_x, 0.0);
  EXPECT_EQ(sprites.find("pic")->texture, "gfx/pic.png");
  EXPECT_EQ(sprites.find("pic")->w, 20);
  // Opaque pictures and clear middles are read from the pixels.
  EXPECT_TRUE(sprites.find("pic")->opaque);
  EXPECT_TRUE(box->opaque);
  // The dot of radius 3 covers only part of each 8 x 8 cell, so the strip is not opaque.
  EXPECT_FALSE(blink->opaque);
  const DataKit::SpriteInfo* ring = sprites.find("ring");
  ASSERT_NE(ring, nullptr);
  // The ring, between radii 16 and 20, leaves a transparent middle, which yields clear bands. The
  // solid box yields none.
  EXPECT_FALSE(ring->opaque);
  ASSERT_FALSE(ring->clear.empty());
  EXPECT_TRUE(box->clear.empty());
  const std::string atlas = TestSupport::readFile(m_dir + "stage/particles/t.pba");
  // 4 bytes of entry count, one 12-byte entry, 4 bytes of rect count, one 16-byte rect, 8 bytes of
  // width and height, then 32 x 32 RGBA bytes: 4140 in all.
  EXPECT_EQ(atlas.size(), 4u + 12u + 4u + 16u + 8u + 32u * 32u * 4u);

  // The same recipes give the same bytes.
  const std::string sheet = TestSupport::readFile(m_dir + "stage/gfx/t.png");
  // A second run into the same folders must rewrite the sheet byte for byte, so packing and
  // drawing must not vary between runs.
  ASSERT_TRUE(ArtGen::runArt(run(), error)) << error;
  EXPECT_EQ(TestSupport::readFile(m_dir + "stage/gfx/t.png"), sheet);
}

// The level tool draws the recipes' drawings itself.
TEST_F(ArtRun, DefsLoadForOtherToolsAndDrawWhereAsked) {
  TestSupport::writeFile(m_dir + "recipes/a.xml", kRecipe);
  ArtGen::cPainter painter("/usr/share/fonts/truetype/dejavu");
  painter.loadDefs(m_dir + "recipes");
  EXPECT_TRUE(painter.hasDef("dot"));
  ArtGen::cCanvas canvas(20, 20);
  // The dot is centred at (15, 5). Alpha sits at (y * 20 + x) * 4 + 3, so it is full there and
  // zero at the mirrored point (5, 15).
  painter.drawDef(canvas, "dot", 15, 5);
  const auto rgba = canvas.rgba();
  EXPECT_EQ(rgba[(5 * 20 + 15) * 4 + 3], 255);
  EXPECT_EQ(rgba[(15 * 20 + 5) * 4 + 3], 0);
  // An unknown def name throws the XML error type rather than drawing nothing.
  EXPECT_THROW(painter.drawDef(canvas, "none", 0, 0), DataKit::cXmlError);
}

TEST_F(ArtRun, RecipeErrorsStopTheRunNamingTheFile) {
  // Each recipe breaks one rule. They cover a name without the t. prefix, a duplicate name, and
  // two 12 x 12 sprites that cannot share a 16 x 16 sheet. They also cover a variant of an unknown
  // sprite, a frame count mismatch, a zero width and an unknown top element.
  const struct {
    const char* recipe;
    const char* reason;
  } cases[] = {
      {"<art><sheet file=\"gfx/t.png\" width=\"64\" height=\"64\"><sprite name=\"x.a\" w=\"4\" h=\"4\"/></sheet></art>",
       "begin with t."},
      {"<art><sheet file=\"gfx/t.png\" width=\"64\" height=\"64\"><sprite name=\"t.a\" w=\"4\" h=\"4\"/>"
       "<sprite name=\"t.a\" w=\"4\" h=\"4\"/></sheet></art>",
       "defined twice"},
      {"<art><sheet file=\"gfx/t.png\" width=\"16\" height=\"16\"><sprite name=\"t.a\" w=\"12\" h=\"12\"/>"
       "<sprite name=\"t.b\" w=\"12\" h=\"12\"/></sheet></art>",
       "overflow"},
      {"<art><sheet file=\"gfx/t.png\" width=\"64\" height=\"64\"><variant name=\"t.v\" of=\"t.none\"/></sheet></art>",
       "unknown sprite t.none"},
      {"<art><sheet file=\"gfx/t.png\" width=\"64\" height=\"64\"><sprite name=\"t.s\" w=\"4\" h=\"4\" frames=\"3\">"
       "<frame/><frame/></sprite></sheet></art>",
       "has 2 frames, not 3"},
      {"<art><sheet file=\"gfx/t.png\" width=\"64\" height=\"64\"><sprite name=\"t.s\" w=\"0\" h=\"4\"/></sheet></art>",
       "needs a whole w"},
      {"<art><poster/></art>", "unknown recipe <poster>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.recipe);
    // The recipes folder is emptied for each case so that only the one bad file is read. The error
    // must name that file as well as the reason.
    TestSupport::freshDir("art/recipes");
    TestSupport::writeFile(m_dir + "recipes/bad.xml", c.recipe);
    std::string error;
    EXPECT_FALSE(ArtGen::runArt(run(), error));
    EXPECT_NE(error.find("bad.xml"), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

}  // namespace
