#include "settings/settings.h"

#include <sys/stat.h>

#include "math/color.h"
#include "math/vector3.h"
#include "service_fixture.h"

using namespace Engine;

namespace {

// The expected file: FF FE, then the ASCII text as UTF-16 little-endian.
std::string utf16File(const std::string& text) {
  std::string bytes = "\xFF\xFE";
  for (const char c : text) {
    bytes.push_back(c);
    bytes.push_back('\0');
  }
  return bytes;
}

}  // namespace

class SettingsTest : public ServiceFixture {
 protected:
  void SetUp() override { startWith(constantsXml("")); }

  std::unique_ptr<cSettings> open() { return std::make_unique<cSettings>("sys/settings.xml"); }
  std::string savedFile() { return TestSupport::readFile(writablePath("sys/settings.xml")); }
};

TEST_F(SettingsTest, FirstRunWritesTheValuesInEffectOfTheKeysReadAtExit) {
  auto settings = open();
  Bool fullscreen = true;
  EXPECT_FALSE(settings->getBool("graphics", "fullscreen", fullscreen));
  EXPECT_TRUE(fullscreen);
  Int width = 800;
  EXPECT_FALSE(settings->getInt("graphics", "width", width));
  EXPECT_EQ(width, 800);
  settings->setBool("graphics", "fullscreen", false);
  settings.reset();
  EXPECT_EQ(savedFile(), utf16File("<?xml version=\"1.0\" encoding=\"UTF-16\"?><main>"
                                   "<graphics fullscreen=\"0\" width=\"800\" /></main>"));

  restart();
  settings = open();
  width = 800;
  EXPECT_TRUE(settings->getInt("graphics", "width", width));
  EXPECT_EQ(width, 800);
  fullscreen = true;
  EXPECT_TRUE(settings->getBool("graphics", "fullscreen", fullscreen));
  EXPECT_FALSE(fullscreen);
}

// A damaged file (or an older one with empty values) is written back whole:
// the keys read hold the values the game used, not empty texts.
TEST_F(SettingsTest, ADamagedFileIsRewrittenWithTheValuesInEffect) {
  const struct {
    const char* file;
  } cases[] = {{"<main><graphics width=\"1"}, {"\x01\x02"}, {"<main><graphics width=\"\" height=\"\" /></main>"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TestSupport::writeFile(writablePath("sys/settings.xml"), c.file);
    restart();
    auto settings = open();
    Int width = 800, height = 600;
    settings->getInt("graphics", "width", width);
    settings->getInt("graphics", "height", height);
    settings.reset();
    EXPECT_EQ(savedFile(), utf16File("<?xml version=\"1.0\" encoding=\"UTF-16\"?><main>"
                                     "<graphics height=\"600\" width=\"800\" /></main>"));
  }
}

TEST_F(SettingsTest, GroupsAndKeysAreWrittenInByteOrder) {
  auto settings = open();
  settings->setInt("graphics", "width", 1024);
  settings->setBool("graphics", "fullscreen", false);
  settings->setFloat("Sound", "volume", 0.5f);
  EXPECT_EQ(settings->buildText(),
            L"<?xml version=\"1.0\" encoding=\"UTF-16\"?><main><Sound volume=\"0.5\" />"
            L"<graphics fullscreen=\"0\" width=\"1024\" /></main>");
}

TEST_F(SettingsTest, SetterTexts) {
  auto settings = open();
  settings->setColor("c", "white", DXColor(1, 1, 1, 1));
  settings->setColor("c", "red", DXColor(1, 0, 0, 1));
  settings->setColor("c", "clear_blue", DXColor(0, 0, 1, 0));
  settings->setFloat("f", "tenth", 0.1f);
  settings->setFloat("f", "big", 1234567.0f);
  settings->setVector3("f", "v", Vector3(1, -2.5f, 0));
  settings->setLong("i", "neg", -5);
  settings->setULong("i", "max", 4294967295u);
  settings->setString("s", "utf8", "\xC3\xA9t\xC3\xA9");
  const std::tuple<const char*, const char*, const wchar_t*> cases[] = {
      {"c", "white", L"0xffffffff"}, {"c", "red", L"0xffff0000"}, {"c", "clear_blue", L"0xff"},
      {"f", "tenth", L"0.1"},        {"f", "big", L"1.23457e+06"}, {"f", "v", L"1 -2.5 0"},
      {"i", "neg", L"-5"},           {"i", "max", L"4294967295"}, {"s", "utf8", L"\u00e9t\u00e9"}};
  for (const auto& [group, key, expected] : cases) {
    WString text;
    EXPECT_TRUE(settings->getWString(group, key, text)) << key;
    EXPECT_EQ(text, expected) << key;
  }
}

TEST_F(SettingsTest, ValuesReadBackAsOtherTypes) {
  auto settings = open();
  settings->setBool("g", "on", true);
  Int as_int = 0;
  EXPECT_TRUE(settings->getInt("g", "on", as_int));
  EXPECT_EQ(as_int, 1);
  settings->setWString("g", "word", L"fast");
  Float kept = 2.5f;
  EXPECT_TRUE(settings->getFloat("g", "word", kept));
  EXPECT_EQ(kept, 2.5f);
  settings->setColor("g", "red", DXColor(1, 0, 0, 1));
  DXColor red;
  EXPECT_TRUE(settings->getColor("g", "red", red));
  EXPECT_EQ(red, DXColor(1, 0, 0, 1));
}

TEST_F(SettingsTest, AnyTextSurvivesASaveAndReload) {
  const WString text = L"a<b & \"c\" 'd' > \u00e9\u4e2d";
  // Control characters XML cannot hold come back as U+FFFD.
  const WString controls = L"\t\n\r\x01<&\"'";
  auto settings = open();
  settings->setWString("game", "name", text);
  settings->setWString("game", "controls", controls);
  settings.reset();
  restart();
  settings = open();
  WString loaded;
  EXPECT_TRUE(settings->getWString("game", "name", loaded));
  EXPECT_EQ(loaded, text);
  EXPECT_TRUE(settings->getWString("game", "controls", loaded));
  EXPECT_EQ(loaded, L"\t\n\r\xFFFD<&\"'");
}

TEST_F(SettingsTest, ShippedFileIsHiddenByTheSavedOne) {
  TestSupport::writeFile(dataPath("sys/settings.xml"),
                         "<main><graphics width=\"640\" height=\"480\"/></main>");
  restart();
  auto settings = open();
  Int width = 0;
  EXPECT_TRUE(settings->getInt("graphics", "width", width));
  EXPECT_EQ(width, 640);
  settings->setInt("graphics", "width", 1280);
  settings.reset();
  restart();
  settings = open();
  Int height = 0;
  EXPECT_TRUE(settings->getInt("graphics", "width", width));
  EXPECT_TRUE(settings->getInt("graphics", "height", height));
  EXPECT_EQ(width, 1280);
  EXPECT_EQ(height, 480);
}

TEST_F(SettingsTest, FailedSaveAtExitIsLoggedNotThrown) {
  auto settings = open();
  settings->setInt("graphics", "width", 1024);
  // A folder where the file should go makes the replace fail.
  ASSERT_EQ(mkdir(writablePath("sys").c_str(), 0700), 0);
  ASSERT_EQ(mkdir(writablePath("sys/settings.xml").c_str(), 0700), 0);
  EXPECT_ANY_THROW(settings->save());
  EXPECT_NO_THROW(settings.reset());
}
