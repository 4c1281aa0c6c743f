// The layout baker: each macro expands to what the game reads, everything
// else stays as written, and the failure rules stop the bake with the file
// and line.
#include <gtest/gtest.h>

#include "bake_run.h"
#include "baker.h"
#include "test_support.h"
#include "xml.h"

namespace {

// Gives every baker test the same inputs: one font face named label, a button style wide and a
// checkbox style check read from inline XML, and six sprites the layouts can name.
class BakerFixture : public ::testing::Test {
 protected:
  BakerFixture()
      : m_faces(DataKit::readFaceTable(
            "<fonts><face name=\"label\" source=\"b.ttf\" size=\"18\" outline=\"1\" width=\"512\" spacewidth=\"6\"/></fonts>",
            "fonts.xml")),
        m_styles(XmlBake::cStyles::fromXml(
            "<styles><button name=\"wide\" out=\"ui.out\" pressed=\"ui.pressed\" disabled=\"ui.out\"/>"
            "<checkbox name=\"check\" out=\"ui.out\" pressed=\"ui.pressed\" out2=\"ui.on\" pressed2=\"ui.on\" state=\"0\"/>"
            "</styles>",
            "styles.xml")) {
    // Each entry lists texture, x, y, w, h, hotspot x, hotspot y and frame count, then optionally
    // the opaque flag and clear bands, as the expected outputs below show; for example, ui.out
    // bakes to rect "0 0 240 60" and hotspot "120 30".
    m_sprites.add("ui.out", {"gfx/ui.png", 0, 0, 240, 60, 120, 30, 1});
    m_sprites.add("ui.pressed", {"gfx/ui.png", 0, 62, 240, 60, 120, 30, 1});
    m_sprites.add("ui.on", {"gfx/ui.png", 0, 124, 48, 48, 24, 24, 1});
    m_sprites.add("ui.dots", {"gfx/ui.png", 0, 200, 20, 20, 0, 0, 2});
    // ui.wall is the only sprite flagged opaque, so only its expansion carries opaque="1".
    m_sprites.add("ui.wall", {"gfx/wall.png", 0, 0, 64, 32, 32, 16, 1, true, {}});
    // The two clear bands come out flattened in order as clear="1 4 4 8 3 1 5 7 6 2".
    m_sprites.add("ui.ring", {"gfx/ui.png", 0, 300, 16, 12, 0, 0, 2, false, {{1, 4, 4, 8, 3}, {1, 5, 7, 6, 2}}});
  }

  // A new baker for each call keeps the cases independent; the "layout.xml" name is what error
  // messages put before the line number.
  std::string bake(const std::string& text) const {
    return XmlBake::cBaker(m_sprites, m_faces, m_styles).bake(text, "layout.xml");
  }

  DataKit::cSpriteList m_sprites;
  std::vector<DataKit::Face> m_faces;
  XmlBake::cStyles m_styles;
};

using Baker = BakerFixture;

// A macro attribute is replaced where it stood by its expansion, and the other attributes keep
// their order. frames appears only for more than one frame, and opaque and clear only when set. A
// hotspot the layout gives wins over the sprite's and is written once. A document with no macros,
// including its declaration, comment, entity and whitespace, comes back byte for byte.
TEST_F(Baker, ExpandsEachMacroInPlaceAndKeepsTheRest) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"<r><logo sprite=\"ui.out\" anchor=\"5\"/></r>",
       "<r><logo texture=\"gfx/ui.png\" rect=\"0 0 240 60\" hotspot=\"120 30\" anchor=\"5\"/></r>"},
      {"<r><back sprite=\"ui.wall\" anchor=\"4\"/></r>",
       "<r><back texture=\"gfx/wall.png\" rect=\"0 0 64 32\" hotspot=\"32 16\" opaque=\"1\" anchor=\"4\"/></r>"},
      {"<r><cell sprite=\"ui.ring\"/></r>",
       "<r><cell texture=\"gfx/ui.png\" rect=\"0 300 16 12\" hotspot=\"0 0\" frames=\"2\" clear=\"1 4 4 8 3 1 5 7 6 2\"/></r>"},
      {"<r><row sprite=\"ui.out\" hotspot=\"0 0\"/></r>",
       "<r><row texture=\"gfx/ui.png\" rect=\"0 0 240 60\" hotspot=\"0 0\"/></r>"},
      {"<r><marker sprite=\"ui.dots\" fps=\"2\"/></r>",
       "<r><marker texture=\"gfx/ui.png\" rect=\"0 200 20 20\" hotspot=\"0 0\" frames=\"2\" fps=\"2\"/></r>"},
      {"<r><caption face=\"label\" string=\"menu.play\" position=\"0 -10\"/></r>",
       "<r><caption font=\"fonts/label.fnt\" texture=\"fonts/label.png\" spacewidth=\"6\" string=\"menu.play\" "
       "position=\"0 -10\"/></r>"},
      {"<?xml version=\"1.0\"?>\n<!-- c -->\n<r>\n  <keep a=\"&amp;\">text</keep>\n</r>\n",
       "<?xml version=\"1.0\"?>\n<!-- c -->\n<r>\n  <keep a=\"&amp;\">text</keep>\n</r>\n"},
  };
  // Streaming the input makes a failing case name itself.
  for (const auto& c : cases) EXPECT_EQ(bake(c.in), c.out) << c.in;
}

// The button macro turns the element's anchor and position into attributes of each of the style's
// three states, out, pressed and disabled, and puts the new <button> before the children already
// there.
TEST_F(Baker, ButtonMacroMovesPositionAndAnchorIntoEachState) {
  EXPECT_EQ(bake("<r><btnplay button=\"wide\" anchor=\"4\" position=\"0 40\"><sounds click=\"c.wav\"/></btnplay></r>"),
            "<r><btnplay><button>"
            "<out texture=\"gfx/ui.png\" rect=\"0 0 240 60\" hotspot=\"120 30\" anchor=\"4\" position=\"0 40\"/>"
            "<pressed texture=\"gfx/ui.png\" rect=\"0 62 240 60\" hotspot=\"120 30\" anchor=\"4\" position=\"0 40\"/>"
            "<disabled texture=\"gfx/ui.png\" rect=\"0 0 240 60\" hotspot=\"120 30\" anchor=\"4\" position=\"0 40\"/>"
            "</button><sounds click=\"c.wav\"/></btnplay></r>");
}

TEST_F(Baker, CheckboxMacroWritesTheCheckedSetAndTheState) {
  const std::string out = bake("<r><btnhard checkbox=\"check\" position=\"1 2\" state=\"1\"/></r>");
  const DataKit::XmlDocument doc = DataKit::parseXml(out, "out");
  // Reparses the output so the checks go by structure rather than by exact text.
  const DataKit::cXmlElement* button = doc.root->child("btnhard")->child("button");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->get("state"), "1");
  std::vector<std::string> tags;
  for (const DataKit::cXmlElement* e : button->children()) {
    tags.push_back(e->tag());
    EXPECT_EQ(e->get("position"), "1 2");
    // No anchor was given, so none is copied into the states.
    EXPECT_FALSE(e->has("anchor"));
  }
  // The checkbox states appear with the checked pair out2 and pressed2 after the plain pair.
  EXPECT_EQ(tags, (std::vector<std::string>{"out", "pressed", "out2", "pressed2"}));
  // The layout's state moves onto <button> and is removed from the element.
  EXPECT_FALSE(doc.root->child("btnhard")->has("state"));
  // The style's state when the layout gives none.
  EXPECT_NE(bake("<r><b checkbox=\"check\"/></r>").find("<button state=\"0\">"), std::string::npos);
}

TEST_F(Baker, RefusesUnknownNamesConflictsAndMixedLists) {
  const struct {
    const char* in;
    const char* reason;
  } cases[] = {
      {"<r><a sprite=\"ui.none\"/></r>", "unknown sprite ui.none"},
      {"<r><a face=\"huge\"/></r>", "unknown face huge"},
      {"<r><a button=\"round\"/></r>", "unknown button style round"},
      {"<r><a button=\"check\"/></r>", "is not a button style"},
      {"<r>\n<a sprite=\"ui.out\" rect=\"0 0 1 1\"/></r>", "layout.xml:2: <a> gives rect"},
      {"<r><a sprite=\"ui.out\" texture=\"x.png\"/></r>", "gives texture"},
      {"<r><a face=\"label\" spacewidth=\"3\"/></r>", "gives spacewidth"},
      {"<r><a button=\"wide\"><button/></a></r>", "has a button child"},
      {"<r><a button=\"wide\" checkbox=\"check\"/></r>", "both a button and a checkbox"},
      {"<r><tips><tip/><tip/><hint/></tips></r>", "mixes <tip> and <hint>"},
      {"<r><hand fps=\"3\"><frame/><frame/><frame2/></hand></r>", "mixes <frame> and <frame2>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    try {
      bake(c.in);
      // Reached only if bake returned, which counts as a failure.
      ADD_FAILURE() << "baked";
    } catch (const std::exception& e) {
      // Matches the reason as a substring, so any file and line prefix before it is allowed.
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
  // Lists not read by index may mix tags.
  EXPECT_NO_THROW(bake("<r><dialog><btnleft/><static/></dialog></r>"));
  // One <frame> beside other children is a sprite of that name.
  EXPECT_NO_THROW(bake("<r><bar><progress/><frame/><tip/></bar></r>"));
}

// Bakes a whole layouts folder into a stage folder. The styles file is neither staged nor listed;
// other files are staged and listed one per line by path under the layouts folder; layouts get
// their macros expanded with faces from fonts.xml.
TEST(BakeRun, StagesEveryFileButTheStylesAndListsThem) {
  const std::string dir = TestSupport::freshDir("run");
  TestSupport::writeFile(dir + "layouts/styles.xml", "<styles/>");
  TestSupport::writeFile(dir + "layouts/game/game.xml", "<g><t face=\"label\"/></g>");
  // The two-byte content holds a NUL, so it is built with an explicit length; the char pointer
  // constructor would stop at the NUL.
  TestSupport::writeFile(dir + "layouts/game/notes.bin", std::string("\0\1", 2));
  TestSupport::writeFile(dir + "fonts.xml",
                         "<fonts><face name=\"label\" source=\"b.ttf\" size=\"18\" spacewidth=\"6\"/></fonts>");
  XmlBake::BakeRun run{dir + "layouts", dir + "layouts/styles.xml", dir + "fonts.xml", "", dir + "stage", dir + "m.txt"};
  std::string error;
  ASSERT_TRUE(XmlBake::bakeAll(run, error)) << error;
  EXPECT_EQ(TestSupport::readFile(dir + "m.txt"), "game/game.xml\ngame/notes.bin\n");
  // The non-XML file is staged byte for byte, NUL included.
  EXPECT_EQ(TestSupport::readFile(dir + "stage/game/notes.bin"), std::string("\0\1", 2));
  EXPECT_NE(TestSupport::readFile(dir + "stage/game/game.xml").find("font=\"fonts/label.fnt\""), std::string::npos);
  EXPECT_FALSE(TestSupport::fileExists(dir + "stage/styles.xml"));

  // A bad layout fails the run naming it, and leaves the old manifest.
  TestSupport::writeFile(dir + "layouts/game/bad.xml", "<g><t face=\"none\"/></g>");
  EXPECT_FALSE(XmlBake::bakeAll(run, error));
  // The error gives the file name and line before the reason, as bad.xml:1.
  EXPECT_NE(error.find("bad.xml:1: unknown face none"), std::string::npos) << error;
  // The manifest still holds the list from the last good run.
  EXPECT_EQ(TestSupport::readFile(dir + "m.txt"), "game/game.xml\ngame/notes.bin\n");

  // With the game folder made afresh, a layout whose name has an upper-case letter fails the run.
  TestSupport::freshDir("run/layouts/game");
  TestSupport::writeFile(dir + "layouts/game/Upper.xml", "<g/>");
  EXPECT_FALSE(XmlBake::bakeAll(run, error));
  EXPECT_NE(error.find("lower-case"), std::string::npos) << error;
}

}  // namespace
