// The whole game started with a damaged pack in the writable folder, where a
// player may lay one: the start goes on to the main menu with what it can
// read, and the log names the pack.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/modemachine.h"
#include "common/appmode.h"
#include "files_fixture.h"
#include "frontend_finder.h"
#include "game_harness.h"
#include "log_capture.h"
#include "test_support.h"

namespace {

std::string damagedPack(const std::vector<FilesTest::PackItem>& items,
                        const std::function<void(std::string&)>& damage) {
  const std::string path = TestSupport::freshDir("damaged_pack") + "mods.pack";
  FilesTest::writePack(path, items);
  std::string bytes = TestSupport::readFile(path);
  damage(bytes);
  return bytes;
}

TEST(DamagedPackStart, TheGameReachesItsMenuAndTheLogNamesThePack) {
  // Were this pack read, the menu would lose its layout.
  const std::vector<FilesTest::PackItem> menu = {{"mainmenu/mainmenu.xml", "<broken/>"}, {"readme.txt", "mods"}};
  // The reader's text as it is, then the pack on a line of its own ("%s":
  // the pack's path).
  const struct {
    const char* what;
    std::string pack;
    std::vector<const char*> logged;
  } cases[] = {
      {"cut in half",
       damagedPack(menu, [](std::string& pack) { pack.resize(pack.size() / 2); }),
       {"%s is cannot be opened.", "(WW) Pack '%s' is skipped."}},
      {"more entries listed than held",
       damagedPack(menu, [](std::string& pack) { FilesTest::setEntryCount(pack, 3); }),
       {"Pack finder raise error during search.", "(WW) Pack '%s' is skipped."}},
      {"the menu music's local header past the pack's end",
       damagedPack({{"music/menu.wav", "RIFF"}},
                   [](std::string& pack) {
                     FilesTest::setCentralField(pack, FilesTest::kCentralHeaderOffset,
                                                static_cast<std::uint32_t>(pack.size() + 100));
                   }),
       {"(EE) Cant't open file 'music/menu.wav' in the '%s' pack."}},
  };
  Harness::addFrontEndFinders();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness::cGameHarness::Options options;
    options.files.emplace_back("mods.pack", c.pack);
    Harness::cLogCapture log;
    Harness::cGameHarness game(options);
    game.frames(3);
    ASSERT_TRUE(game.toMainMenu());
    game.createPlayer("Mender");
    EXPECT_TRUE(game.find("btnplay").has_value());
    const std::string pack = game.writablePath("mods.pack");
    std::vector<std::string> wanted;
    for (const char* text : c.logged) {
      const std::string line = text;
      const std::size_t at = line.find("%s");
      wanted.push_back(at == std::string::npos ? line : line.substr(0, at) + pack + line.substr(at + 2));
    }
    const std::vector<std::string> lines = log.lines();
    EXPECT_TRUE(std::search(lines.begin(), lines.end(), wanted.begin(), wanted.end()) != lines.end());
    for (const std::string& line : wanted) EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
  }
}

}  // namespace
