/*
 * Exercises cProfile against files on disk. Constructing a cProfile with a name registers that
 * user in profiles.xml, which holds NextID, CurrentUser and NowPlaying, and gives the user an
 * eight-digit zero-padded ID that names a per-user XML file. While the object lives, properties go
 * into per-type maps. When it is destroyed it writes them to that user's file and empties the
 * maps. Only one object may exist at a time. Each test constructs inside a block so that the
 * destructor's writes finish before the files are checked or reloaded.
 */
#include <list>

#include "math/color.h"
#include "math/convert.h"
#include "math/vector2.h"
#include "profile_fixture.h"

using namespace Engine;
using K = ePropertyType;

// Adds nothing to ProfileFixture; it only gives the TEST_F cases their group name.
class ProfileTest : public ProfileFixture {};

// The first user in an empty folder gets ID 1, so profiles.xml records NextID=2. NowPlaying is 1
// only while the object is alive.
TEST_F(ProfileTest, NewProfileInAnEmptyFolder) {
  EXPECT_FALSE(cProfile::profilesFileExists());
  {
    cProfile profile("anna");
    EXPECT_EQ(profile.getProfileId(), "00000001");
    EXPECT_EQ(profile.getUserName(), "anna");
    EXPECT_EQ(profile.getProfileCount(), 1u);
    EXPECT_EQ(readProfileFile("profiles.xml"),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<Profiles NextID=\"2\" CurrentUser=\"anna\" NowPlaying=\"1\" >\n"
              "<Profile Name=\"anna\" ID=\"1\" />\n"
              "</Profiles>");
    // Set while the profile is live, this reaches 00000001.xml only when the closing brace
    // destroys the object.
    setProperty<K::Int>("stars", 12);
  }
  // After destruction NowPlaying drops to 0, but CurrentUser still names anna for the next start.
  EXPECT_EQ(readProfileFile("profiles.xml"),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<Profiles NextID=\"2\" CurrentUser=\"anna\" NowPlaying=\"0\" >\n"
            "<Profile Name=\"anna\" ID=\"1\" />\n"
            "</Profiles>");
  EXPECT_EQ(readProfileFile("00000001.xml"),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<props Name=\"anna\">\n"
            "<p n=\"stars\" v=\"12\" t=\"Int\" />\n</props>");
  // The maps are emptied on destruction, so the later lookup of "stars" proves the value came back
  // from the file.
  EXPECT_TRUE(properties<K::Int>().empty());

  expectCurrentUser("anna");
  cProfile profile("anna");
  EXPECT_EQ(properties<K::Int>().at("stars"), 12);
}

// anna gets ID 1 and bob gets ID 2. Deleting anna must not free ID 1 for reuse or remove files
// that merely look similar to hers.
TEST_F(ProfileTest, IdsAreNeverReusedAndDeletingRemovesOnlyOwnFiles) {
  { cProfile anna("anna"); }
  {
    cProfile bob("bob");
    EXPECT_EQ(bob.getProfileId(), "00000002");
    std::list<String> names;
    bob.getProfileNames(names);
    EXPECT_EQ(names, (std::list<String>{"anna", "bob"}));
  }
  // "00000001.xml.backup" carries anna's eight-digit ID and is removed with her. "000000010.xml"
  // has nine digits, so it belongs to ID 10 and must survive.
  TestSupport::writeFile(profileFile("00000001.xml.backup"), "old");
  TestSupport::writeFile(profileFile("000000010.xml"), "not anna's");
  rerun();
  {
    cProfile bob("bob");
    bob.deleteProfile("anna");
    EXPECT_EQ(bob.getUserName(), "bob");
  }
  EXPECT_FALSE(hasProfileFile("00000001.xml"));
  EXPECT_FALSE(hasProfileFile("00000001.xml.backup"));
  EXPECT_TRUE(hasProfileFile("000000010.xml"));
  EXPECT_TRUE(hasProfileFile("00000002.xml"));
  // After anna is deleted, bob stays current and NextID remains 3 rather than falling back.
  EXPECT_NE(readProfileFile("profiles.xml").find("NextID=\"3\" CurrentUser=\"bob\""), std::string::npos);
  EXPECT_EQ(readProfileFile("profiles.xml").find("anna"), std::string::npos);

  cProfile carl("carl");
  // NextID would give 3, but the stray file counts as ID 10, so carl gets 11.
  EXPECT_EQ(carl.getProfileId(), "00000011");  // above the stray file's number
}

TEST_F(ProfileTest, DeletingTheOnlyProfileDeletesTheList) {
  { cProfile anna("anna"); }
  {
    cProfile anna("anna");
    anna.deleteProfile("anna");
    // Deleting the profile that is in use leaves no user. getProfileId then throws a const char*
    // instead of returning an ID.
    EXPECT_EQ(anna.getUserName(), "");
    EXPECT_EQ(anna.getProfileCount(), 0u);
    EXPECT_THROW(anna.getProfileId(), const char*);
  }
  // With no users left, profiles.xml itself is removed rather than written empty.
  EXPECT_FALSE(cProfile::profilesFileExists());
  EXPECT_FALSE(hasProfileFile("profiles.xml"));
  EXPECT_FALSE(hasProfileFile("00000001.xml"));
  // The preset "x" shows that getCurrentUser overwrites the output with an empty name when there
  // is no list. A null has_file pointer is accepted.
  String user = "x";
  cProfile::getCurrentUser(user, nullptr);
  EXPECT_EQ(user, "");
}

TEST_F(ProfileTest, ValueTextsOfEveryType) {
  {
    cProfile profile("anna");
    setProperty<K::Float>("f", 0.1f);
    setProperty<K::Float>("g", 1234567.0f);
    setProperty<K::Double>("d", 3.14159265);
    setProperty<K::Int>("x", -3);
    setProperty<K::UInt>("u", 4000000000u);
    setProperty<K::Long>("l", -70000);
    setProperty<K::ULong>("ul", 7u);
    setProperty<K::LongLong>("ll", -5000000000LL);
    setProperty<K::DXColor>("red", DXColor(1, 0, 0, 1));
    setProperty<K::DXColor>("none", DXColor());
    setProperty<K::Bool>("b", true);
    setProperty<K::UInt16>("s16", 65535);
    setProperty<K::Vector2>("v", Vector2(1.5f, -2.0f));
    // "x" now exists both as an Int and as a Float. The maps are kept per type, so both are
    // written, each tagged with its own type.
    setProperty<K::Float>("x", 2.5f);
    setProfileString("str", "a<b & \"c\" &amp; 'd'");
    setProperty<K::WString>("w", L"\u00e9t\u00e9 \u4e2d<");
    profile.save();
    // Entries are grouped by type in a fixed order and sorted by name within a type (f, g, x; none
    // before red). Floats and doubles are written with six significant digits. Colours are written
    // as unpadded ARGB hex, so transparent black is "0x0". Text is XML-escaped without collapsing
    // existing entities: "&amp;" becomes "&amp;amp;". WString values are stored as UTF-8.
    EXPECT_EQ(readProfileFile("00000001.xml"),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<props Name=\"anna\">\n"
              "<p n=\"f\" v=\"0.1\" t=\"Float\" />\n"
              "<p n=\"g\" v=\"1.23457e+06\" t=\"Float\" />\n"
              "<p n=\"x\" v=\"2.5\" t=\"Float\" />\n"
              "<p n=\"d\" v=\"3.14159\" t=\"Double\" />\n"
              "<p n=\"x\" v=\"-3\" t=\"Int\" />\n"
              "<p n=\"u\" v=\"4000000000\" t=\"UInt\" />\n"
              "<p n=\"l\" v=\"-70000\" t=\"Long\" />\n"
              "<p n=\"ul\" v=\"7\" t=\"ULong\" />\n"
              "<p n=\"ll\" v=\"-5000000000\" t=\"LongLong\" />\n"
              "<p n=\"none\" v=\"0x0\" t=\"DXColor\" />\n"
              "<p n=\"red\" v=\"0xffff0000\" t=\"DXColor\" />\n"
              "<p n=\"b\" v=\"1\" t=\"Bool\" />\n"
              "<p n=\"s16\" v=\"65535\" t=\"UInt16\" />\n"
              "<p n=\"v\" v=\"1.5 -2\" t=\"Vector2\" />\n"
              "<p n=\"str\" v=\"a&lt;b &amp; &quot;c&quot; &amp;amp; &apos;d&apos;\" t=\"String\" />\n"
              "<p n=\"w\" v=\"\xC3\xA9t\xC3\xA9 \xE4\xB8\xAD&lt;\" t=\"WString\" />\n"
              "</props>");
  }
  rerun();
  cProfile profile("anna");
  EXPECT_EQ(properties<K::Float>().at("f"), 0.1f);
  // The six-digit text "1.23457e+06" reads back as 1234570, not 1234567.
  EXPECT_EQ(properties<K::Float>().at("g"), 1234570.0f);
  EXPECT_EQ(properties<K::Float>().at("x"), 2.5f);
  // Doubles are also cut to six digits, so 3.14159265 returns as 3.14159.
  EXPECT_EQ(properties<K::Double>().at("d"), 3.14159);
  EXPECT_EQ(properties<K::Int>().at("x"), -3);
  EXPECT_EQ(properties<K::UInt>().at("u"), 4000000000u);
  EXPECT_EQ(properties<K::Long>().at("l"), -70000);
  EXPECT_EQ(properties<K::ULong>().at("ul"), 7u);
  EXPECT_EQ(properties<K::LongLong>().at("ll"), -5000000000LL);
  EXPECT_EQ(properties<K::DXColor>().at("red"), DXColor(1, 0, 0, 1));
  EXPECT_EQ(properties<K::DXColor>().at("none"), DXColor());
  // hasBool reports false for a name that was never stored.
  EXPECT_TRUE(profile.hasBool("b"));
  EXPECT_FALSE(profile.hasBool("c"));
  EXPECT_EQ(properties<K::UInt16>().at("s16"), 65535);
  EXPECT_EQ(properties<K::Vector2>().at("v").x, 1.5f);
  EXPECT_EQ(properties<K::Vector2>().at("v").y, -2.0f);
  EXPECT_EQ(properties<K::String>().at("str"), "a<b & \"c\" &amp; 'd'");
  EXPECT_EQ(properties<K::WString>().at("w"), L"\u00e9t\u00e9 \u4e2d<");
}

// Hand-written file: an empty Int value reads as 0. An unknown type such as Quaternion is skipped.
// "oops" as a Float gives 0. ULong accepts the 0x prefix (0x10 = 16), while UInt stops after the
// leading zero and reads 0.
TEST_F(ProfileTest, UnknownTypesAreSkippedAndEmptyValuesAreZero) {
  { cProfile anna("anna"); }
  TestSupport::writeFile(profileFile("00000001.xml"),
                         "<props><p n=\"a\" v=\"\" t=\"Int\"/><p n=\"b\" v=\"5\" t=\"Quaternion\"/>"
                         "<p n=\"c\" v=\"oops\" t=\"Float\"/><p n=\"d\" v=\"0x10\" t=\"ULong\"/>"
                         "<p n=\"e\" v=\"0x10\" t=\"UInt\"/></props>");
  rerun();
  // The 9 set before loading is replaced by the file's empty value, giving 0, not kept.
  properties<K::Int>()["a"] = 9;
  cProfile anna("anna");
  EXPECT_EQ(properties<K::Int>().at("a"), 0);
  EXPECT_EQ(properties<K::Int>().count("b"), 0u);
  EXPECT_EQ(properties<K::Float>().at("c"), 0.0f);
  EXPECT_EQ(properties<K::ULong>().at("d"), 16u);
  EXPECT_EQ(properties<K::UInt>().at("e"), 0u);
}

TEST_F(ProfileTest, NamesWithSpecialCharactersRoundTrip) {
  const String names[] = {"big joe", "a<b&\"c\" 'd'", "J\xC3\xBCrgen \xE4\xB8\xAD"};
  // Each construction makes that name current, so after the loop the third name is CurrentUser.
  // IDs follow creation order, 1 to 3.
  for (const String& name : names) {
    { cProfile profile(name.c_str()); }
  }
  rerun();
  String user;
  Bool has_file = false;
  cProfile::getCurrentUser(user, &has_file);
  EXPECT_EQ(user, names[2]);
  EXPECT_TRUE(has_file);
  // A WString name finds the same user as the UTF-8 name did, here the second one, with ID 2.
  cProfile profile(WString(L"a<b&\"c\" 'd'"));
  std::list<String> listed;
  profile.getProfileNames(listed);
  EXPECT_EQ(listed.size(), 3u);
  EXPECT_EQ(profile.getProfileId(), "00000002");
  EXPECT_NE(readProfileFile("profiles.xml").find("Name=\"a&lt;b&amp;&quot;c&quot; &apos;d&apos;\""),
            std::string::npos);
}

// Raw tab, LF and CR would come back as spaces and other control characters
// would make the file unreadable.
TEST_F(ProfileTest, ControlCharactersInNamesAndValuesSurviveASaveAndReload) {
  const String raw = "\t\n\r\x01<&\"'";
  // \x01 cannot be kept and comes back as U+FFFD, three UTF-8 bytes. Every other character,
  // including tab, LF and CR, returns unchanged.
  const String kept = "\t\n\r\xEF\xBF\xBD<&\"'";
  {
    cProfile profile(("p" + raw).c_str());
    setProfileString("s", raw);
    setProperty<K::WString>("w", utf8ToWide(raw));
    // The control characters are also used in a property name, not only in values.
    setProperty<K::Int>(raw, 5);
    profile.save();
  }
  rerun();
  String user;
  Bool has_file = false;
  cProfile::getCurrentUser(user, &has_file);
  EXPECT_EQ(user, "p" + kept);
  EXPECT_TRUE(has_file);
  // The name read back, with U+FFFD in it, matches the stored user exactly, so ID 1 is reused
  // rather than a new user being made.
  cProfile profile(("p" + kept).c_str());
  EXPECT_EQ(profile.getProfileId(), "00000001");
  EXPECT_EQ(properties<K::String>()["s"], kept);
  EXPECT_EQ(properties<K::WString>()["w"], utf8ToWide(kept));
  EXPECT_EQ(properties<K::Int>()[kept], 5);
}

// The class allows one live object. A second construction throws a const char*, and instance()
// still points at the first object.
TEST_F(ProfileTest, SecondObjectThrows) {
  cProfile anna("anna");
  EXPECT_THROW(cProfile("bob"), const char*);
  EXPECT_EQ(cProfile::instance(), &anna);
}

TEST_F(ProfileTest, ObjectWithoutAProfileWritesNothing) {
  { cProfile nobody(""); }
  EXPECT_FALSE(cProfile::profilesFileExists());
  // formatProfileId pads to eight digits but never truncates: a nine-digit ID stays nine digits.
  EXPECT_EQ(cProfile::formatProfileId(123456789), "123456789");
}

// A number read only in part keeps the value it is read as, and says so;
// a whole number says nothing.
TEST_F(ProfileTest, ANumberReadOnlyInPartIsLogged) {
  // The warnings are checked through captured stderr, so logging must go there.
  ASSERT_TRUE(kLogToStderr);
  const struct {
    const char* type;
    const char* text;
    Int value;
    Bool logged;
  } cases[] = {{"Int", "1e40", 1, true}, {"Int", "5abc", 5, true}, {"Int", "0x10", 0, true},
               {"Int", "-5", -5, false}, {"Int", "17", 17, false}, {"UInt", "5abc", 5, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.text);
    // Cleared so that each case reads "stars" fresh rather than seeing the previous case's value.
    clearAllProperties();
    ::testing::internal::CaptureStderr();
    cProfile::setPropertyFromText(c.type, "stars", c.text);
    const std::string logged = ::testing::internal::GetCapturedStderr();
    // Int values come through intValue. UInt values are read from their map and cast so that one
    // Int column can hold every expected value.
    const Int value = std::string(c.type) == "Int" ? intValue("stars")
                                                   : static_cast<Int>(properties<K::UInt>()["stars"]);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(logged.find(std::string("(WW) Profile value 'stars' = '") + c.text + "'") != std::string::npos,
              c.logged)
        << logged;
  }
}
