#include "settings/settings.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "../logic/failing_file_manager.h"
#include "box_capture.h"
#include "budget_limit.h"
#include "core/cstring.h"
#include "math/color.h"
#include "math/vector3.h"
#include "resource/hold_budget.h"
#include "service_fixture.h"
#include "settings/constants.h"
#include "xml/xml.h"

using namespace Engine;

namespace {

// The log goes to stderr from the start, so a test can read it.
const bool kLogToStderr = setenv("ORVANTA_LOG", "stderr", 1) == 0;

std::size_t countOf(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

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

// A damaged file gives what a start without it gives: the data folder's own
// settings, or where there are none the callers' values; the exit writes the
// values in effect. A file no exit
// of the game wrote is a damaged one too: one larger than a mebibyte (not
// read), or one whose settings the game would write larger (600 KB of UTF-8
// written back as UTF-16). The change made in Options is kept.
TEST_F(SettingsTest, ADamagedFileGivesTheShippedSettingsAndIsRewrittenWithTheValuesInEffect) {
  std::string grows = "<main><graphics width=\"1280\" />";
  for (int key = 0; key < 10; ++key) grows += "<g k" + std::to_string(key) + "=\"" + std::string(60000, 'x') + "\" />";
  grows += "</main>";
  const std::string padded =
      utf16File("<?xml version=\"1.0\" encoding=\"UTF-16\"?><main><graphics width=\"1280\" /></main><!--" +
                std::string((1 << 20) / 2, ' ') + "-->");
  const struct {
    const char* what;
    std::string file;
  } cases[] = {
      {"cut", "<main><graphics width=\"1"},
      {"garbage", "\x01\x02"},
      {"no group", "<main/>"},
      {"larger than a mebibyte", padded},
      {"written back larger than a mebibyte", grows},
  };
  ASSERT_TRUE(kLogToStderr);
  for (const bool shipped : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (shipped ? ", beside the shipped file" : ", no shipped file"));
      std::filesystem::remove(dataPath("sys/settings.xml"));
      if (shipped)
        TestSupport::writeFile(dataPath("sys/settings.xml"),
                               "<main><graphics width=\"1024\" height=\"768\"/><Sound Sound=\"0.8\" "
                               "Music=\"0.7\"/></main>");
      TestSupport::writeFile(writablePath("sys/settings.xml"), c.file);
      stopServices();
      auto* counting = new cFailingFileManager(std::wstring(m_root.begin(), m_root.end()), "pack", nullptr);
      m_files.reset(counting);
      m_resources = std::make_unique<Engine::cResourceManager>();
      ::testing::internal::CaptureStderr();
      auto settings = open();
      Int width = 800, height = 600;
      settings->getInt("graphics", "width", width);
      settings->getInt("graphics", "height", height);
      EXPECT_EQ(width, shipped ? 1024 : 800);
      EXPECT_EQ(height, shipped ? 768 : 600);
      Float sound = 1.0f, music = 1.0f;
      settings->getFloat("Sound", "Sound", sound);
      settings->getFloat("Sound", "Music", music);
      EXPECT_EQ(sound, shipped ? 0.8f : 1.0f);
      EXPECT_EQ(music, shipped ? 0.7f : 1.0f);
      settings->setFloat("Sound", "Music", 0.25f);
      settings.reset();
      const std::string logged = ::testing::internal::GetCapturedStderr();
      EXPECT_EQ(savedFile(),
                utf16File(shipped ? "<?xml version=\"1.0\" encoding=\"UTF-16\"?><main><Sound Music=\"0.25\" "
                                    "Sound=\"0.8\" /><graphics height=\"768\" width=\"1024\" /></main>"
                                  : "<?xml version=\"1.0\" encoding=\"UTF-16\"?><main><Sound Music=\"0.25\" "
                                    "Sound=\"1\" /><graphics height=\"600\" width=\"800\" /></main>"));
      const std::string damaged = "(EE) Settings file '" + writablePath("sys/settings.xml") + "' is damaged (";
      EXPECT_EQ(countOf(logged, damaged), 1u) << logged;
      if (c.file.size() > (1 << 20)) {
        EXPECT_LT(counting->m_bytes_read, 1 << 20) << "read before it was refused";
        EXPECT_NE(logged.find(damaged + "it is " + std::to_string(c.file.size()) +
                              " bytes, more than the 1048576 of any file the game writes there); the defaults are "
                              "used, and the file is written anew at exit.\n"),
                  std::string::npos)
            << logged;
      }
      restart();
      settings = open();
      music = 1.0f;
      EXPECT_TRUE(settings->getFloat("Sound", "Music", music));
      EXPECT_EQ(music, 0.25f) << "the change made in Options is kept";
      settings.reset();
    }
  }
}

// A copy that reads as a whole keeps its own keys, beside the data folder's
// file too: a key it lacks makes the getter say false, and one it holds
// empty, or in a text the asked type cannot read, true; either way the
// caller's value holds, and the exit writes the value in effect for the key
// that was missing or empty (an unreadable text is kept as it is).
TEST_F(SettingsTest, AReadableCopyKeepsTheCallersValueForAKeyItLacksOrCannotRead) {
  const struct {
    const char* what;
    const char* height;  // the copy's attribute, null: none
    Bool present;
    const char* written;
  } cases[] = {
      {"a key the copy lacks", nullptr, false, "600"},
      {"a key held empty", "", true, "600"},
      {"a key whose text is no number", "tall", true, "tall"},
  };
  ASSERT_TRUE(kLogToStderr);
  TestSupport::writeFile(dataPath("sys/settings.xml"),
                         "<main><graphics width=\"1024\" height=\"768\"/><Sound Sound=\"0.8\" Music=\"0.7\"/></main>");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string height = c.height ? std::string(" height=\"") + c.height + "\"" : std::string();
    TestSupport::writeFile(writablePath("sys/settings.xml"),
                           "<main><graphics width=\"1280\"" + height + " /><Sound Music=\"0.25\" /></main>");
    restart();
    ::testing::internal::CaptureStderr();
    auto settings = open();
    Int width = 800, read_height = 600;
    EXPECT_TRUE(settings->getInt("graphics", "width", width));
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(settings->getInt("graphics", "height", read_height), c.present);
    EXPECT_EQ(read_height, 600);
    Float sound = 1.0f;
    EXPECT_FALSE(settings->getFloat("Sound", "Sound", sound));
    EXPECT_EQ(sound, 1.0f);
    settings.reset();
    const std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(countOf(logged, "(EE) Settings"), 0u) << logged;
    EXPECT_EQ(savedFile(), utf16File(std::string("<?xml version=\"1.0\" encoding=\"UTF-16\"?><main><Sound Music=\"0.25\" "
                                                 "Sound=\"1\" /><graphics height=\"") +
                                     c.written + "\" width=\"1280\" /></main>"));
  }
}

// The start's own documents (the settings, the writable copy or the data
// folder's, and the constants) are bounded by their own bound and never
// charged to the budget of what the game holds: a budget too small for the
// file, or one already full, reads them all the same. Nothing is taken for
// damage, and the exit writes back what the file held.
TEST_F(SettingsTest, TheStartsOwnDocumentsAreReadWhateverTheBudgetHolds) {
  const std::string written = utf16File(
      "<?xml version=\"1.0\" encoding=\"UTF-16\"?><main><Sound Music=\"0.25\" Sound=\"0.8\" /><graphics "
      "height=\"768\" width=\"1280\" /></main>");
  const struct {
    const char* what;
    Bool copy;  // a writable copy, else the data folder's file alone
    Bool full;  // the budget full, else just below the file's charge
    Int width;
  } cases[] = {
      {"the copy, the budget below its charge", true, false, 1280},
      {"the copy, the budget full", true, true, 1280},
      {"the data folder's file, the budget below its charge", false, false, 1024},
      {"the data folder's file, the budget full", false, true, 1024},
  };
  ASSERT_TRUE(kLogToStderr);
  const std::string shipped =
      "<main><graphics width=\"1024\" height=\"768\"/><Sound Sound=\"0.8\" Music=\"0.25\"/></main>";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    startWith(constantsXml("<Time MinFps=\"20\"/>"));
    TestSupport::writeFile(dataPath("sys/settings.xml"), shipped);
    if (c.copy) TestSupport::writeFile(writablePath("sys/settings.xml"), written);
    restart();
    const std::uint64_t size = c.copy ? written.size() : shipped.size();
    const cHoldBudget::Bytes held = cHoldBudget::instance().held();
    const TestSupport::BudgetLimit limit(c.full ? held : held + cXML::mostHeldFor(size) - 1);
    ::testing::internal::CaptureStderr();
    {
      cConstants constants("sys/constants.xml");
      Float min_fps = 0.0f;
      EXPECT_TRUE(constants.getFloat("Time", "MinFps", min_fps, 0.0f));
      EXPECT_EQ(min_fps, 20.0f);
    }
    auto settings = open();
    Int width = 800, height = 600;
    Float sound = 1.0f, music = 1.0f;
    settings->getInt("graphics", "width", width);
    settings->getInt("graphics", "height", height);
    settings->getFloat("Sound", "Sound", sound);
    settings->getFloat("Sound", "Music", music);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, 768);
    EXPECT_EQ(sound, 0.8f);
    EXPECT_EQ(music, 0.25f);
    settings.reset();
    EXPECT_NO_THROW(restart()) << "the file manager reads the constants for the writable folder's name";
    const std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(logged.find("damaged"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("is not loaded"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("(EE)"), std::string::npos) << logged;
    if (c.copy)
      EXPECT_EQ(savedFile(), written);
    else
      EXPECT_EQ(savedFile(), utf16File("<?xml version=\"1.0\" encoding=\"UTF-16\"?><main><Sound Music=\"0.25\" "
                                       "Sound=\"0.8\" /><graphics height=\"768\" width=\"1024\" /></main>"));
  }
}

// A file within the bound to which the run adds keys (none of the graphics
// keys the engine reads, or shorter values than it writes) is written within
// it all the same: the keys no part of the game asked for are left out, and
// the next start reads the file, the change made in Options with it.
TEST_F(SettingsTest, WhatASaveWritesTheNextStartReads) {
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-16\"?><main>";
  // A file of exactly the bound, the whole padded into one foreign key.
  const auto filling = [&declaration](const std::string& before) {
    const std::string shell = declaration + before + "<g k=\"\" /></main>";
    const std::size_t units = (1 << 20) / 2 - 1;
    return utf16File(declaration + before + "<g k=\"" + std::string(units - shell.size(), 'x') + "\" /></main>");
  };
  const struct {
    const char* what;
    std::string file;
  } cases[] = {
      {"no graphics group", filling("")},
      {"graphics values shorter than the run's", filling("<graphics height=\"1\" width=\"1\" />")},
  };
  ASSERT_TRUE(kLogToStderr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(c.file.size(), 1u << 20);
    TestSupport::writeFile(writablePath("sys/settings.xml"), c.file);
    restart();
    ::testing::internal::CaptureStderr();
    auto settings = open();
    Int width = 800;
    settings->getInt("graphics", "width", width);
    settings->setInt("graphics", "width", 1024);
    settings->setInt("graphics", "height", 768);
    settings->setFloat("Sound", "Music", 0.25f);
    settings.reset();
    EXPECT_LE(TestSupport::readFile(writablePath("sys/settings.xml")).size(), 1u << 20);
    restart();
    settings = open();
    Float music = 1.0f;
    EXPECT_TRUE(settings->getFloat("Sound", "Music", music));
    EXPECT_EQ(music, 0.25f) << "the change made in Options is kept";
    EXPECT_TRUE(settings->getInt("graphics", "width", width));
    EXPECT_EQ(width, 1024);
    settings.reset();
    const std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(countOf(logged, "(EE) Settings"), 0u) << logged;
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

// A settings file the game cannot read is no damaged file: what it holds is
// unknown, so it is kept as it is for the run, told in one line naming it
// and in a box, since the changes made in Options are not kept. Root, who
// runs the tests, opens any file: a file of mode 000 (or of another owner)
// is one the failing file manager will not open.
TEST_F(SettingsTest, AFileThatCannotBeReadIsNotWrittenOver) {
  enum class Lay { unopenable, fifo, folder };
  const struct {
    const char* what;
    Lay lay;
    const char* cause;
  } cases[] = {
      {"a file the game may not open", Lay::unopenable, "it cannot be opened"},
      {"a FIFO", Lay::fifo, "it is not a file"},
      {"a folder", Lay::folder, "a folder lies in its place"},
  };
  ASSERT_TRUE(kLogToStderr);
  TestSupport::cBoxCapture boxes;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = writablePath("sys/settings.xml");
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(writablePath("sys"));
    const std::string kept =
        utf16File("<?xml version=\"1.0\" encoding=\"UTF-16\"?><main><graphics width=\"1280\" /></main>");
    const std::string cause = c.cause;
    switch (c.lay) {
      case Lay::unopenable: TestSupport::writeFile(path, kept); break;
      case Lay::fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); break;
      case Lay::folder: ASSERT_EQ(::mkdir(path.c_str(), 0700), 0); break;
    }
    stopServices();
    auto* failing = new cFailingFileManager(std::wstring(m_root.begin(), m_root.end()), "pack", nullptr);
    failing->m_unopenable.insert("sys/settings.xml");
    const std::size_t told = boxes.boxes().size();
    m_files.reset(failing);
    m_resources = std::make_unique<Engine::cResourceManager>();
    ::testing::internal::CaptureStderr();
    auto settings = open();
    Int width = 800;
    EXPECT_FALSE(settings->getInt("graphics", "width", width));
    EXPECT_EQ(width, 800);
    settings->setInt("graphics", "width", 1024);
    try {
      settings->save();
      ADD_FAILURE() << "saved";
    } catch (const cString<String>& error) {
      EXPECT_EQ(error, "'" + path + "' could not be read, so it is not written over");
    }
    settings.reset();
    const std::string logged = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(boxes.boxes().size(), told + 1) << "told once";
    EXPECT_EQ(boxes.boxes()[told].title, "Settings not loaded");
    EXPECT_EQ(boxes.boxes()[told].text,
              "'sys/settings.xml' cannot be read (" + cause +
                  ").\nThe game uses its default settings, and changes made in Options are not kept in this run.\n"
                  "Start the game again once it can be read.");
    EXPECT_EQ(countOf(logged, "(EE) Settings"), 1u) << logged;
    EXPECT_NE(logged.find("(EE) Settings not loaded: '" + path + "' cannot be read (" + cause +
                          "); the defaults are used and it is not written over in this run.\n"),
              std::string::npos)
        << logged;
    struct stat info;
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    switch (c.lay) {
      case Lay::unopenable: EXPECT_EQ(TestSupport::readFile(path), kept); break;
      case Lay::fifo: EXPECT_TRUE(S_ISFIFO(info.st_mode)); break;
      case Lay::folder: EXPECT_TRUE(S_ISDIR(info.st_mode)); break;
    }
  }
}
