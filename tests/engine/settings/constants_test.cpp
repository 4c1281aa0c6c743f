/*
 * Tests cConstants, which reads sys/constants.xml once the fixture has written it and started the
 * file and resource managers. A getter returns false for a missing key and stores the default as
 * text, so a later call returns true with that value. Stored text is parsed leniently into the
 * asked type, and keys are case-sensitive. Repeated groups merge with the later value winning, a
 * broken file gives an empty store, and a writable copy overrides the shipped file only when it
 * parses. Only one instance may exist at a time.
 */
#include "settings/constants.h"

#include "math/color.h"
#include "math/vector3.h"
#include "service_fixture.h"

using namespace Engine;

class ConstantsTest : public ServiceFixture {
 protected:
  // The constants file must exist and the services be running before cConstants is built, since
  // its constructor reads the file.
  std::unique_ptr<cConstants> load(const std::string& groups) {
    startWith(constantsXml(groups));
    return std::make_unique<cConstants>("sys/constants.xml");
  }
};

TEST_F(ConstantsTest, MissingKeyStoresItsDefaultAsText) {
  auto constants = load("");
  Int value = 0;
  // The miss stores "7", so the second call ignores its default of 9 and returns true with 7.
  EXPECT_FALSE(constants->getInt("game", "speed", value, 7));
  EXPECT_EQ(value, 7);
  value = 0;
  EXPECT_TRUE(constants->getInt("game", "speed", value, 9));
  EXPECT_EQ(value, 7);
  WString text;
  EXPECT_TRUE(constants->getWString("game", "speed", text));
  EXPECT_EQ(text, L"7");
}

// Defaults are stored with six significant digits: 1234567 becomes "1.23457e+06" and reads back as
// 1234570, while 0.1f survives unchanged.
TEST_F(ConstantsTest, FloatDefaultIsReadBackFromSixDigits) {
  auto constants = load("");
  Float value = 0;
  EXPECT_FALSE(constants->getFloat("Time", "a", value, 0.1f));
  EXPECT_EQ(value, 0.1f);
  EXPECT_FALSE(constants->getFloat("Time", "b", value, 1234567.0f));
  EXPECT_EQ(value, 1234570.0f);
  String text;
  EXPECT_TRUE(constants->getString("Time", "b", text));
  EXPECT_EQ(text, "1.23457e+06");
}

// Numbers parse their leading digits: "12px" gives 12, " 5" gives 5, and "0x10" gives 0 because
// parsing stops at the x. "yes" reads as true, a color is ARGB hex without 0x, and a vector is
// comma-separated.
TEST_F(ConstantsTest, StoredTextsReadAsTheirTypes) {
  auto constants = load(
      "<graphics only_windowed=\"yes\" width=\"12px\" height=\" 5\" hex=\"0x10\" "
      "back_color=\"ff102030\" light=\"1,2,3\" MaxFps=\"200\" empty=\"\"/>");
  Bool windowed = true;
  EXPECT_TRUE(constants->getBool("graphics", "only_windowed", windowed, false));
  EXPECT_TRUE(windowed);
  Int width = 0;
  Int height = 0;
  Long hex = 3;
  EXPECT_TRUE(constants->getInt("graphics", "width", width, 1));
  EXPECT_TRUE(constants->getInt("graphics", "height", height, 1));
  EXPECT_TRUE(constants->getLong("graphics", "hex", hex, 1));
  EXPECT_EQ(width, 12);
  EXPECT_EQ(height, 5);
  EXPECT_EQ(hex, 0);

  DXColor color;
  EXPECT_TRUE(constants->getColor("graphics", "back_color", color));
  EXPECT_EQ(color.toARGB(), 0xff102030u);
  Vector3 light;
  EXPECT_TRUE(constants->getVector3("graphics", "light", light));
  EXPECT_EQ(light.z, 3.0f);

  DXColor kept(1, 1, 1, 1);
  // An empty text counts as present, but getColor leaves the value untouched while getString
  // returns "".
  EXPECT_TRUE(constants->getColor("graphics", "empty", kept));
  EXPECT_EQ(kept, DXColor(1, 1, 1, 1));
  String empty = "x";
  EXPECT_TRUE(constants->getString("graphics", "empty", empty));
  EXPECT_EQ(empty, "");

  Float fps = 0;
  // The miss stores "30" under "maxfps" and leaves "MaxFps" as 200.
  EXPECT_FALSE(constants->getFloat("graphics", "maxfps", fps, 30));
  EXPECT_EQ(fps, 30.0f);  // keys are case-sensitive
  EXPECT_TRUE(constants->getFloat("graphics", "MaxFps", fps, 30));
  EXPECT_EQ(fps, 200.0f);
}

TEST_F(ConstantsTest, MissingTextKeyIsAddedEmpty) {
  auto constants = load("");
  WString text = L"keep";
  // The miss leaves the caller's text alone but stores an empty one, which the second call returns
  // with true.
  EXPECT_FALSE(constants->getWString("game", "window_title", text));
  EXPECT_EQ(text, L"keep");
  EXPECT_TRUE(constants->getWString("game", "window_title", text));
  EXPECT_EQ(text, L"");
}

TEST_F(ConstantsTest, RepeatedGroupsMergeAndTheLaterValueWins) {
  // Both "game" elements feed one group: a and c come from different elements, and b takes the
  // later 2.
  auto constants = load("<game a=\"1\" b=\"1\"/><Time MinFps=\"15\"/><game b=\"2\" c=\"3\"/>");
  const std::tuple<const char*, const char*, Int> cases[] = {
      {"game", "a", 1}, {"game", "b", 2}, {"game", "c", 3}, {"Time", "MinFps", 15}};
  for (const auto& [group, key, expected] : cases) {
    Int value = -1;
    EXPECT_TRUE(constants->getInt(group, key, value, -1)) << key;
    EXPECT_EQ(value, expected) << key;
  }
}

TEST_F(ConstantsTest, BrokenFileGivesAnEmptyStore) {
  startWith(constantsXml(""));
  // The truncated copy goes into the writable folder and restart rebuilds the managers so they see
  // it; the store is empty, and only the default answers.
  TestSupport::writeFile(writablePath("sys/constants.xml"), "<constants><game a=\"1\"");
  restart();
  cConstants constants("sys/constants.xml");
  Int value = 4;
  EXPECT_FALSE(constants.getInt("game", "a", value, 4));
  EXPECT_EQ(value, 4);
}

TEST_F(ConstantsTest, IsASingleton) {
  auto constants = load("");
  EXPECT_EQ(iConstants::instance(), constants.get());
  // A second instance while one exists throws a C string, and destroying the first clears
  // instance().
  EXPECT_THROW(cConstants("sys/constants.xml"), const char*);
  constants.reset();
  EXPECT_EQ(iConstants::instance(), nullptr);
}

// A copy in the writable folder overrides the shipped constants, but one that
// does not parse must not take the frame limit and every other value away.
TEST_F(ConstantsTest, AWritableCopyThatDoesNotParseLeavesTheShippedValues) {
  // Only the well-formed copy's 30 wins; a cut, empty or binary copy leaves the shipped 60.
  const struct {
    const char* copy;
    Float max_fps;
  } cases[] = {{"<constants><Time MaxFps=\"30\"/></constants>", 30.0f},
               {"<constants><Time MaxFps=\"3", 60.0f},
               {"", 60.0f},
               {"\x89PNG garbage", 60.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.copy);
    startWith(constantsXml("<Time MaxFps=\"60\"/>"));
    TestSupport::writeFile(writablePath("sys/constants.xml"), c.copy);
    restart();
    cConstants constants("sys/constants.xml");
    Float max_fps = 0.0f;
    EXPECT_TRUE(constants.getFloat("Time", "MaxFps", max_fps, 0.0f));
    EXPECT_EQ(max_fps, c.max_fps);
  }
}
