// Tool outputs: atomic writes, the manifest, the sprite list and the faces
// table round trip, and the PNG writer's bytes decode to the same pixels.
#include <gtest/gtest.h>

#include "face_table.h"
#include "files.h"
#include "png_writer.h"
#include "sprite_list.h"
#include "test_images.h"
#include "test_support.h"
#include "xml.h"

namespace {

// Two writes go to the stage folder in reverse name order. The test then checks four things: a
// second write of the same name throws, the manifest lists names sorted, the nested "b" folder is
// created, and no ".part" file remains.
TEST(Outputs, WritesFilesAndASortedManifest) {
  const std::string folder = TestSupport::freshDir("out");
  DataKit::cOutputs outputs(folder + "stage");
  outputs.write("b/two.txt", "2");
  outputs.write("a.txt", "1");
  // A name already written once is refused with cFileError rather than overwritten.
  EXPECT_THROW(outputs.write("a.txt", "again"), DataKit::cFileError);
  outputs.writeManifest(folder + "list.manifest");
  // "a.txt" was written after "b/two.txt" yet comes first, so the manifest is sorted by name
  // rather than kept in write order, with one newline-ended line per file.
  EXPECT_EQ(TestSupport::readFile(folder + "list.manifest"), "a.txt\nb/two.txt\n");
  EXPECT_EQ(TestSupport::readFile(folder + "stage/b/two.txt"), "2");
  // Only the finished name may exist after write returns; the name with ".part" appended must not
  // be left behind.
  EXPECT_FALSE(TestSupport::fileExists(folder + "stage/a.txt.part"));
  // A missing path throws cFileError instead of yielding empty text.
  EXPECT_THROW(DataKit::readFile(folder + "none"), DataKit::cFileError);
}

TEST(SpriteList, RoundTripsThroughItsXml) {
  DataKit::cSpriteList list;
  list.add("ui.b", {"gfx/ui.png", 2, 4, 40, 20, 20, 10.5, 3});
  list.add("ui.a", {"gfx/ui.png", 0, 0, 8, 8, 0, 0, 1, true, {}});
  list.add("ui.r", {"gfx/ui.png", 0, 9, 16, 12, 0, 0, 2, false, {{1, 4, 4, 8, 3}, {1, 5, 7, 6, 2}}});
  const std::string xml = list.toXml();
  // "ui.a" was added after "ui.b" but is written first, so toXml orders entries by name.
  EXPECT_LT(xml.find("ui.a"), xml.find("ui.b"));
  // The fractional hotspot 10.5 is written as is, and the attributes appear in the order rect,
  // hotspot, frames.
  EXPECT_NE(xml.find("rect=\"2 4 40 20\" hotspot=\"20 10.5\" frames=\"3\""), std::string::npos);
  const DataKit::cSpriteList back = DataKit::cSpriteList::fromXml(xml, "sprites.xml");
  ASSERT_NE(back.find("ui.b"), nullptr);
  EXPECT_EQ(back.find("ui.b")->frames, 3);
  EXPECT_EQ(back.find("ui.b")->hotspot_y, 10.5);
  // An unknown name gives nullptr rather than throwing.
  EXPECT_EQ(back.find("ui.c"), nullptr);
  EXPECT_TRUE(back.find("ui.a")->opaque);
  // "ui.b" leaves opaque out of its brace list, so it reads back false.
  EXPECT_FALSE(back.find("ui.b")->opaque);
  // Each clear entry is five numbers; the second one, {1, 5, 7, 6, 2}, returns its first, third
  // and fifth numbers as frame, y and h.
  ASSERT_EQ(back.find("ui.r")->clear.size(), 2u);
  EXPECT_EQ(back.find("ui.r")->clear[1].frame, 1);
  EXPECT_EQ(back.find("ui.r")->clear[1].y, 7);
  EXPECT_EQ(back.find("ui.r")->clear[1].h, 2);
  // A clear attribute holding only three numbers is refused with cXmlError.
  EXPECT_THROW(DataKit::cSpriteList::fromXml("<sprites><s name=\"x\" rect=\"1 2 3 4\" clear=\"0 1 2\"/></sprites>",
                                             "s.xml"),
               DataKit::cXmlError);
  // A rect with two numbers instead of four is refused.
  EXPECT_THROW(DataKit::cSpriteList::fromXml("<sprites><s name=\"x\" rect=\"1 2\"/></sprites>", "s.xml"),
               DataKit::cXmlError);
}

TEST(FaceTable, ReadsFacesAndRefusesBadEntries) {
  const auto faces = DataKit::readFaceTable(
      "<fonts><face name=\"label\" source=\"f.ttf\" size=\"18\" outline=\"1\" width=\"512\" spacewidth=\"6\"/></fonts>",
      "fonts.xml");
  ASSERT_EQ(faces.size(), 1u);
  // Both output paths come from the face name ("label"), not from the source file "f.ttf".
  EXPECT_EQ(faces[0].fontFile(), "fonts/label.fnt");
  EXPECT_EQ(faces[0].textureFile(), "fonts/label.png");
  EXPECT_EQ(faces[0].outline, 1);
  // Each text breaks one rule and must throw: a width of 300, an upper-case name, a size of 2, a
  // missing spacewidth, and the same name given twice.
  const char* bad[] = {
      "<fonts><face name=\"a\" source=\"f\" size=\"18\" width=\"300\" spacewidth=\"6\"/></fonts>",
      "<fonts><face name=\"A\" source=\"f\" size=\"18\" spacewidth=\"6\"/></fonts>",
      "<fonts><face name=\"a\" source=\"f\" size=\"2\" spacewidth=\"6\"/></fonts>",
      "<fonts><face name=\"a\" source=\"f\" size=\"18\"/></fonts>",
      ("<fonts><face name=\"a\" source=\"f\" size=\"18\" spacewidth=\"6\"/><face name=\"a\" source=\"f\" size=\"18\" "
       "spacewidth=\"6\"/></fonts>"),
  };
  // Streaming the text makes a failure show which entry was wrongly accepted.
  for (const char* text : bad) EXPECT_THROW(DataKit::readFaceTable(text, "fonts.xml"), DataKit::cXmlError) << text;
}

// An opaque picture is written as RGB, one with any translucent pixel as
// RGBA; either gives its pixels back, its pixel data in one IDAT chunk (the
// engine then inflates it where it lies), and the same bytes every time.
TEST(PngWriter, GivesTheSamePixelsBackAndTheSameBytesTwice) {
  // The buffers hold 5 × 3 RGBA pixels (60 bytes). Every fourth byte is alpha 255 and the rest are
  // i × 11 cut to a byte, so "opaque" has no translucent pixel.
  std::vector<std::uint8_t> opaque(5 * 3 * 4), translucent;
  for (std::size_t i = 0; i < opaque.size(); ++i) opaque[i] = i % 4 == 3 ? 255 : static_cast<std::uint8_t>(i * 11);
  translucent = opaque;
  // Byte 7 is the second pixel's alpha; 254 is enough to make the picture translucent.
  translucent[7] = 254;
  // Each case pairs a buffer with the IHDR colour type it must get, 2 (RGB) or 6 (RGBA) by the PNG
  // standard. The references bind to vectors that outlive the loop.
  const struct {
    const std::vector<std::uint8_t>& rgba;
    char colour_type;
  } cases[] = {{opaque, 2}, {translucent, 6}};
  for (const auto& c : cases) {
    const std::string bytes = DataKit::encodePng(c.rgba, 5, 3);
    // Encoding the same pixels twice must give identical bytes.
    EXPECT_EQ(bytes, DataKit::encodePng(c.rgba, 5, 3));
    // Offset 25 is the 8-byte signature, plus IHDR's 4-byte length and 4-byte type, plus width
    // (4), height (4) and bit depth (1); the byte there is the colour type.
    EXPECT_EQ(bytes[8 + 8 + 9], c.colour_type);
    // The first and last "IDAT" positions coincide, so the name occurs once; the decode check
    // below rules out its absence.
    EXPECT_EQ(bytes.find("IDAT"), bytes.rfind("IDAT"));
    // A tIME chunk would carry a timestamp and break byte-for-byte repeatability.
    EXPECT_EQ(bytes.find("tIME"), std::string::npos);
    EXPECT_EQ(bytes.find("sRGB"), std::string::npos);
    unsigned width = 0, height = 0;
    EXPECT_EQ(TestSupport::rgbaOfPng(bytes, width, height), c.rgba);
    EXPECT_EQ(width, 5u);
    EXPECT_EQ(height, 3u);
  }
  // 4 × 3 pixels need 48 bytes but the buffer holds 60, so the size mismatch throws
  // invalid_argument.
  EXPECT_THROW(DataKit::encodePng(opaque, 4, 3), std::invalid_argument);
}

}  // namespace
