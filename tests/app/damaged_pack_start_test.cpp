// The whole game started with a damaged pack in the writable folder, where a
// player may lay one: the start goes on to the main menu with what it can
// read, and the log names the pack.
#include <gtest/gtest.h>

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
  const struct {
    const char* what;
    std::string pack;
    const char* logged;
  } cases[] = {
      {"cut in half", damagedPack(menu, [](std::string& pack) { pack.resize(pack.size() / 2); }),
       "/orvanta/mods.pack is cannot be opened. The pack is skipped."},
      {"more entries listed than held", damagedPack(menu, [](std::string& pack) { FilesTest::setEntryCount(pack, 3); }),
       "/orvanta/mods.pack: Pack finder raise error during search. The pack is skipped."},
      {"the menu music's local header past the pack's end",
       damagedPack({{"music/menu.wav", "RIFF"}},
                   [](std::string& pack) {
                     FilesTest::setCentralField(pack, FilesTest::kCentralHeaderOffset,
                                                static_cast<std::uint32_t>(pack.size() + 100));
                   }),
       "(EE) Cant't open file 'music/menu.wav' in the '"},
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
    int naming = 0;
    for (const std::string& line : log.lines())
      naming += line.find(c.logged) != std::string::npos && line.find("mods.pack") != std::string::npos;
    EXPECT_EQ(naming, 1);
  }
}

}  // namespace
