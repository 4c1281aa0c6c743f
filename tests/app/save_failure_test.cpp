// The whole game with its player's files unwritable, as on a full disk:
// closing the shop fails to save, and the game goes on. The failure is
// logged naming the file and told once; the files on disk stay whole; once
// they can be written, the next save stores what the failed ones held.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/layoutdialog.h"
#include "app/modemachine.h"
#include "app/shopscreen.h"
#include "box_capture.h"
#include "common/appmode.h"
#include "common/gamestate.h"
#include "common/gui/dialog.h"
#include "common/heroslotrecord.h"
#include "frontend_finder.h"
#include "game_harness.h"
#include "log_capture.h"
#include "logic/profile.h"
#include "mainmenu/playerprofiles.h"
#include "math/convert.h"
#include "profile_files.h"
#include "selection_finder.h"
#include "system/gui/guimanager.h"
#include "system/gui/guitext.h"
#include "test_support.h"
#include "widget_finder.h"

namespace {

using Harness::cGameHarness;

// Every file a save of the first player writes.
const std::vector<std::string> kSavedFiles = {"profiles.xml", "profiles.xml.backup", "00000001.xml",
                                              "00000001.xml.backup"};

Bool running(Int mode) { return getAppMode() == mode && getAppState() == kStateRunning; }

// The exit question asked through the window's close button: its texts,
// then the player stays.
std::string exitQuestion(cGameHarness& game) {
  game.requestClose();
  game.frames(1);
  auto* dialog = dynamic_cast<cLayoutDialog*>(getModalDialog());
  if (!dialog) return "no question";
  WString said;
  for (Int id = kDialogFirstStatic; id < kDialogFirstDerived; ++id)
    if (const auto* text = dynamic_cast<const guiText*>(dialog->dialog().findWidget(id)))
      said += text->getText() + L" ";
  game.tap("btnright");
  game.frames(1);
  return wideToUtf8(said);
}

void expectUnsavedSaid(const std::string& said) {
  EXPECT_EQ(said.find("progress is saved"), std::string::npos) << said;
  for (const char* part : {"not saved", "quitting now loses it", "Free disk space first", "the next save keeps it"})
    EXPECT_NE(said.find(part), std::string::npos) << "missing \"" << part << "\" in: " << said;
}

class SaveFailure : public ::testing::Test {
 protected:
  void SetUp() override {
    Harness::addFrontEndFinders();
    Harness::addSelectionFinders();
    m_game.setFps(60.0f);
    m_game.frames(3);
    ASSERT_TRUE(m_game.toMainMenu());
    m_game.createPlayer("Saver");
    m_game.tap("btnplay");
    ASSERT_TRUE(m_game.waitFor([this] {
      if (running(kModeSelection)) return true;
      if (running(kModeComics)) m_game.tap(Vector2(900.0f, 700.0f));
      return false;
    }));
    m_game.tap("world:0");
    m_game.frames(1);
  }

  void setDiskFull(Bool full) {
    for (const std::string& file : kSavedFiles) {
      const std::string path = m_game.writablePath("profiles/" + file);
      if (full)
        TestSupport::blockSave(path);
      else
        TestSupport::unblockSave(path);
    }
  }

  // The shop opened from the mission grid and closed with its button, which
  // saves the progress.
  void visitShop() {
    m_game.tap("btnshop");
    ASSERT_TRUE(m_game.waitFor([] { return running(kModeShop); }, 300));
    cShop& shop = static_cast<cShopScreen*>(getScreen(kModeShop))->shop();
    const std::optional<Rect> close = Harness::widgetRect(shop.getManager()->findById(cShop::kClose));
    ASSERT_TRUE(close.has_value());
    m_game.tap(*close);
    ASSERT_TRUE(m_game.waitFor([] { return running(kModeSelection); }, 300)) << "the game goes on";
  }

  // Back from the selection screen to the main menu.
  void toMenu() {
    ASSERT_TRUE(m_game.waitFor([this] {
      if (running(kModeMainMenu)) return true;
      if (running(kModeSelection)) m_game.tap("btnback");
      return false;
    }));
    m_game.frames(1);
  }

  // Play from the main menu, through the comics of a player who has not
  // seen them, to the world strip.
  void play() {
    m_game.tap("btnplay");
    ASSERT_TRUE(m_game.waitFor([this] {
      if (running(kModeSelection)) return true;
      if (running(kModeComics)) m_game.tap(Vector2(900.0f, 700.0f));
      return false;
    }));
    m_game.frames(1);
  }

  // Players, a row, Play.
  void choose(const std::string& name) {
    m_game.tap("btnprofiles");
    m_game.frames(1);
    m_game.tap("row:" + name);
    m_game.tap("btnok");
    m_game.frames(1);
  }

  // Players, New, the name, OK, then the list closed.
  void make(const std::string& name) {
    m_game.tap("btnprofiles");
    m_game.frames(1);
    m_game.tap("btnnew");
    m_game.frames(1);
    m_game.createPlayer(name);
    m_game.tap("btnright");
    m_game.frames(1);
  }

  std::string stored(const std::string& key, const std::string& player = "Saver") {
    const auto values = Harness::storedValues(m_game.writablePath(), player);
    const auto found = values.find(key);
    return found == values.end() ? std::string() : found->second.text;
  }

  TestSupport::cBoxCapture m_boxes;
  Harness::cLogCapture m_log;
  cGameHarness m_game;
};

TEST_F(SaveFailure, ClosingTheShopOnAFullDiskEndsNothingAndTheNextSaveStoresEverything) {
  const std::string list = TestSupport::readFile(m_game.writablePath("profiles/profiles.xml"));
  const std::string file = TestSupport::readFile(m_game.writablePath("profiles/00000001.xml"));
  setDiskFull(true);
  // What a won mission leaves in the progress.
  g_game_state->setStars(42);
  g_game_state->setInt("world_0_mission_0_state", 4);
  visitShop();
  visitShop();
  EXPECT_FALSE(m_game.ended());
  EXPECT_EQ(m_boxes.boxes().size(), 1u) << "told once";
  const std::string logged =
      "(EE) Profile not saved: Can't write file \"" + m_game.writablePath("profiles/profiles.xml.backup") + "\".";
  int failures = 0;
  for (const std::string& line : m_log.lines()) failures += line == logged;
  EXPECT_EQ(failures, 2);
  EXPECT_EQ(TestSupport::readFile(m_game.writablePath("profiles/profiles.xml")), list);
  EXPECT_EQ(TestSupport::readFile(m_game.writablePath("profiles/00000001.xml")), file);

  setDiskFull(false);
  visitShop();
  EXPECT_EQ(stored("shop_money"), "42");
  EXPECT_EQ(stored("world_0_mission_0_state"), "4");
  EXPECT_EQ(m_boxes.boxes().size(), 1u);

  m_game.requestClose();
  m_game.frames(2);
  m_game.tap("btnleft");
  m_game.frames(2);
  EXPECT_TRUE(m_game.ended());
  EXPECT_EQ(m_game.quitCode(), 0);
}

// The last thing a player reads before quitting: while saves fail, never
// that the progress is saved, but that quitting loses it and freeing space
// keeps it; once a save succeeds, the question is as before.
TEST_F(SaveFailure, TheExitQuestionSaysTheProgressIsNotSavedUntilASaveSucceeds) {
  EXPECT_NE(exitQuestion(m_game).find("Your progress is saved."), std::string::npos);
  setDiskFull(true);
  g_game_state->setStars(42);
  visitShop();
  m_game.frames(600);  // minutes later, on the same screen
  expectUnsavedSaid(exitQuestion(m_game));
  EXPECT_FALSE(m_game.ended());

  setDiskFull(false);
  visitShop();
  EXPECT_EQ(stored("shop_money"), "42");
  EXPECT_NE(exitQuestion(m_game).find("Your progress is saved."), std::string::npos);
}

// Players switched to and from while the disk is full: each finds her
// progress again (a win, a purchase, a stored hero), a player made then
// stays listed and starts with world 0 open, and the next save that
// succeeds writes them all.
TEST_F(SaveFailure, SwitchingPlayersWhileSavesFailKeepsEachPlayersProgressForTheNextSave) {
  toMenu();
  make("Bea");
  choose("Saver");
  ASSERT_EQ(Engine::cProfile::instance()->getUserName(), "Saver");
  std::vector<std::string> files = {"profiles.xml", "profiles.xml.backup"};
  for (const char* id : {"00000001", "00000002", "00000003"})
    for (const char* suffix : {".xml", ".xml.backup"}) files.push_back(id + std::string(suffix));
  for (const std::string& file : files) TestSupport::blockSave(m_game.writablePath("profiles/" + file));

  play();
  m_game.tap("world:0");
  m_game.frames(1);
  HeroSlotRecord hero;
  hero.m_type = 2;
  hero.m_depth = 1;
  g_game_state->setStars(42);
  g_game_state->setInt("world_0_mission_0_state", 4);
  g_game_state->setInt("tower_2_level_1_max_sublevel", 1);
  g_game_state->setHeroSlot(3, hero);
  visitShop();
  toMenu();

  make("Cal");
  choose("Bea");
  std::string using_line;
  for (const std::string& line : m_log.lines())
    if (line.rfind(" --- Using profile ", 0) == 0) using_line = line;
  EXPECT_EQ(using_line, " --- Using profile Bea");
  play();
  EXPECT_EQ(g_game_state->m_stars, 0);
  toMenu();
  choose("Saver");
  EXPECT_EQ(cPlayerProfiles::names(), (std::list<String>{"Bea", "Cal", "Saver"}));
  EXPECT_EQ(g_game_state->m_stars, 42);
  EXPECT_EQ(g_game_state->getInt("world_0_mission_0_state", 0), 4);
  EXPECT_EQ(g_game_state->getInt("tower_2_level_1_max_sublevel", 0), 1);
  EXPECT_EQ(g_game_state->getHeroSlot(3), hero);
  choose("Cal");
  EXPECT_EQ(g_game_state->getInt("unlocked_worlds", 0), 1);
  choose("Saver");
  EXPECT_FALSE(m_game.ended());
  EXPECT_EQ(m_boxes.boxes().size(), 1u);

  for (const std::string& file : files) TestSupport::unblockSave(m_game.writablePath("profiles/" + file));
  play();
  m_game.tap("world:0");
  m_game.frames(1);
  visitShop();
  EXPECT_EQ(stored("shop_money"), "42");
  EXPECT_EQ(stored("world_0_mission_0_state"), "4");
  EXPECT_EQ(stored("tower_2_level_1_max_sublevel"), "1");
  EXPECT_EQ(stored("hero_towers_count"), "1");
  EXPECT_EQ(stored("unlocked_worlds", "Cal"), "1");
  EXPECT_FALSE(stored("comics_shown", "Bea").empty());
  EXPECT_FALSE(Engine::cProfile::hasUnsavedProgress());
}

// A folder where nothing can be written from the start: the player made
// there has never been saved.
TEST(SaveFailureFromTheStart, TheExitQuestionOfAPlayerNeverSavedSaysSo) {
  TestSupport::cBoxCapture boxes;
  cGameHarness game;
  game.frames(3);
  ASSERT_TRUE(game.toMainMenu());
  const std::vector<std::string> files = {"profiles.xml", "00000001.xml"};
  for (const std::string& file : files) TestSupport::blockSave(game.writablePath("profiles/" + file));
  game.createPlayer("Ro");
  EXPECT_EQ(boxes.boxes().size(), 1u);
  expectUnsavedSaid(exitQuestion(game));

  // Writable again: the next save stores her, and the question is as before.
  for (const std::string& file : files) TestSupport::unblockSave(game.writablePath("profiles/" + file));
  g_game_state->saveProfile();
  EXPECT_EQ(Harness::currentUser(game.writablePath()), "Ro");
  EXPECT_NE(exitQuestion(game).find("Your progress is saved."), std::string::npos);
}

}  // namespace
