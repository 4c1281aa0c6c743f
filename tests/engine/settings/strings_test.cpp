/*
 * Tests the string manager, which translates texts through a table read from sys/strings.xml. When
 * the constants' DumpStrings is set, it marks each untranslated text and writes the texts out as a
 * UTF-16 table once the manager is destroyed. Every test first calls start, which writes the
 * constants and an optional table, restarts the services and loads cConstants, and only then
 * builds a cStringManager. Dumps are compared byte for byte against UTF-16 text without a
 * byte-order mark, and one test reads a dump back in as the table.
 */
#include "settings/strings.h"

#include "settings/constants.h"
#include "service_fixture.h"
#include "xml/xml.h"

using namespace Engine;

namespace {

// Emits each wide unit as two bytes, low byte first, keeping only its low 16 bits; L"A" becomes
// 0x41, 0x00.
std::string utf16NoBom(const std::wstring& text) {
  std::string bytes;
  for (const wchar_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

}  // namespace

class StringsTest : public ServiceFixture {
 protected:
  // The constants go in before the restart, and the table file is written only for a non-empty
  // table, so passing "" means there is no table at all; cConstants is loaded after the restart.
  void start(const char* dump, const std::string& table) {
    startWith(constantsXml(std::string("<game DumpStrings=\"") + dump + "\"/>"));
    if (!table.empty()) TestSupport::writeFile(dataPath("sys/strings.xml"), table);
    restart();
    m_constants = std::make_unique<cConstants>("sys/constants.xml");
  }
  // The constants are released before the fixture tears down the services they were read through.
  void TearDown() override {
    m_constants.reset();
    ServiceFixture::TearDown();
  }
  std::string dumpPath() { return writablePath("strdubp.xml"); }

  std::unique_ptr<cConstants> m_constants;
};

TEST_F(StringsTest, TranslatesAndTheLaterDuplicateWins) {
  start("0",
        "<Strings><s><text>Play</text><translation>Spielen</translation></s>"
        "<s><text>Quit</text><translation>Ende</translation></s>"
        "<s><text>Play</text><translation>Los</translation></s></Strings>");
  cStringManager strings;
  EXPECT_EQ(strings.translate(L"Play"), L"Los");
  EXPECT_EQ(strings.translate(L"Quit"), L"Ende");
  EXPECT_EQ(strings.translate(L"Options"), L"Options");
  const WString empty;
  // An empty text is not looked up: the reference returned is the argument itself, which the test
  // checks by address.
  EXPECT_EQ(&strings.translate(empty), &empty);
}

TEST_F(StringsTest, WithoutDumpNothingIsRecordedOrWritten) {
  start("0", "");
  {
    cStringManager strings;
    EXPECT_FALSE(strings.isDumpStrings());
    EXPECT_EQ(strings.translate(L"Hello"), L"Hello");
  }
  EXPECT_FALSE(TestSupport::fileExists(dumpPath()));
}

// Hello is asked for twice but recorded once, and A is listed before Hello although it was asked
// for later; each dumped text is its own translation.
TEST_F(StringsTest, DumpMarksMissingTextsAndWritesThemOnce) {
  start("1", "");
  {
    cStringManager strings;
    EXPECT_TRUE(strings.isDumpStrings());
    EXPECT_EQ(strings.translate(L"Hello"), L"!!!!!!!Hello");
    EXPECT_EQ(strings.translate(L"Hello"), L"!!!!!!!Hello");
    const WString& first = strings.translate(L"A");
    EXPECT_EQ(first, L"!!!!!!!A");
  }
  EXPECT_EQ(TestSupport::readFile(dumpPath()),
            utf16NoBom(L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<Strings>"
                       L"<s>\n<text>A</text>\n<translation>A</translation>\n</s>"
                       L"<s>\n<text>Hello</text>\n<translation>Hello</translation>\n</s>"
                       L"</Strings>"));
}

// A missing text comes back through one slot that the manager reuses, so a kept reference shows
// the next miss; copy the result before translating again.
TEST_F(StringsTest, MissingTextReferenceIsReusedByTheNextMiss) {
  start("0", "");
  cStringManager strings;
  const WString& first = strings.translate(L"one");
  strings.translate(L"two");
  EXPECT_EQ(first, L"two");
}

// Only misses made while dumping is on are recorded, and turning dumping off before destruction
// writes no file even though texts were recorded.
TEST_F(StringsTest, SwitchingDumpAtRunTime) {
  start("0", "");
  {
    cStringManager strings;
    strings.translate(L"before");
    strings.setDumpStrings(true);
    EXPECT_EQ(strings.translate(L"after"), L"!!!!!!!after");
  }
  const std::string dump = TestSupport::readFile(dumpPath());
  EXPECT_NE(dump.find(utf16NoBom(L"after")), std::string::npos);
  EXPECT_EQ(dump.find(utf16NoBom(L"before")), std::string::npos);

  // The second half starts from a fresh directory and freshly restarted services.
  TestSupport::freshDir("data/orvtest");
  restart();
  {
    cStringManager strings;
    strings.setDumpStrings(true);
    strings.translate(L"x");
    strings.setDumpStrings(false);
  }
  EXPECT_FALSE(TestSupport::fileExists(dumpPath()));
}

// Escaped texts keep the dump a readable table that translates them back.
TEST_F(StringsTest, DumpOfSpecialTextsReadsBackAsATable) {
  // XML special characters, quotes and non-ASCII letters must survive escaping in the dump.
  const WString text = L"Tom & Jerry <3 \"quoted\" 'x' \u00e9\u4e2d";
  const WString lines = L"a\tb\r\nc\rd";
  start("1", "");
  {
    cStringManager strings;
    strings.translate(text);
    strings.translate(lines);
  }
  const std::string dump = TestSupport::readFile(dumpPath());
  // The constants are dropped so that start can load new ones, with the dump as the table and
  // dumping off.
  m_constants.reset();
  start("0", dump);
  cStringManager strings;
  // Each dumped text is its own translation, so it reads back unchanged, and an unlisted text
  // passes through as it is.
  EXPECT_EQ(strings.translate(text), text);
  EXPECT_EQ(strings.translate(lines), lines);
  EXPECT_EQ(strings.translate(L"other"), L"other");
}
