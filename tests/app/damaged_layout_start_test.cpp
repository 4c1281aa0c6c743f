// The whole game started with a damaged main menu layout in the writable
// folder, as a file or in a pack, where it wins over the data set's: the
// start goes on to the main menu, one line of the log names the file, and
// a layout past a bound of what a document may hold is kept as nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/modemachine.h"
#include "common/appmode.h"
#include "files_fixture.h"
#include "frontend_finder.h"
#include "game_harness.h"
#include "log_capture.h"
#include "resource/resourcemanager.h"
#include "test_support.h"
#include "xml/xml.h"

namespace {

const char* const kLayout = "mainmenu/mainmenu.xml";

std::string emptyElements(std::size_t count) {
  std::string text = "<r>";
  for (std::size_t i = 0; i < count; ++i) text += "<a/>";
  return text + "</r>";
}

std::string inPack(const std::string& layout) {
  const std::string path = TestSupport::freshDir("damaged_layout") + "mods.pack";
  FilesTest::writePack(path, {{kLayout, layout}});
  return TestSupport::readFile(path);
}

TEST(DamagedLayoutStart, TheGameReachesItsMenuAndOneLineNamesTheLayout) {
  std::string many_attributes = "<r";
  for (UInt i = 0; i < 1300000; ++i) many_attributes += " a" + std::to_string(i) + "=\"\"";
  many_attributes += "/>";
  const std::string sixteen_mib = emptyElements((16u << 20) / 4 - 2);
  const std::string larger = emptyElements((17u << 20) / 4);
  const struct {
    const char* what;
    const char* file;
    std::string bytes;
    const char* error;
    UInt children;
  } cases[] = {
      {"not well-formed", kLayout, "<mainmenu><btnplay rect=\"0 0 1 1\">", "no element found line 1 char 34", 1},
      {"16 MiB of 4.2 million empty elements", kLayout, sixteen_mib, "more than 262144 elements line 1 char 1048583",
       0},
      {"one element of 1.3 million attributes", kLayout, many_attributes,
       "more than 8388608 bytes of parser memory line 1 char 0", 0},
      {"larger than 16 MiB", kLayout, larger, "document larger than 16777216 bytes", 0},
      {"larger than 16 MiB, in a pack", "mods.pack", inPack(larger), "document larger than 16777216 bytes", 0},
      {"16 MiB of empty elements, in a pack", "mods.pack", inPack(sixteen_mib),
       "more than 262144 elements line 1 char 1048583", 0},
  };
  Harness::addFrontEndFinders();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness::cGameHarness::Options options;
    options.files.emplace_back(c.file, c.bytes);
    Harness::cLogCapture log;
    Harness::cGameHarness game(options);
    game.frames(3);
    ASSERT_TRUE(game.toMainMenu());
    EXPECT_EQ(getAppMode(), kModeMainMenu);
    const std::string line = std::string("(EE) XML error: ") + c.error + ", filename: " + kLayout + ".";
    const std::vector<std::string> lines = log.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find(kLayout) != std::string::npos; }),
              1);
    Engine::cXML* layout = Engine::iResourceManager::instance()->getXML(kLayout);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->getChildrenCount(), c.children);
    layout->release();
  }
}

}  // namespace
