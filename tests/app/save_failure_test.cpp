// The whole game with its player's files unwritable, as on a full disk:
// closing the shop fails to save, and the game goes on. The failure is
// logged naming the file and told once; the files on disk stay whole; once
// they can be written, the next save stores what the failed ones held.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/frontendscreens.h"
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
#include "mainmenu/mainmenu.h"
#include "mainmenu/options.h"
#include "mainmenu/playerprofiles.h"
#include "mainmenu/profiles.h"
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

// The texts a dialog shows.
std::string textsOf(const cDialog& dialog) {
  WString said;
  for (Int id = kDialogFirstStatic; id < kDialogFirstDerived; ++id)
    if (const auto* text = dynamic_cast<const guiText*>(dialog.findWidget(id))) said += text->getText() + L" ";
  return wideToUtf8(said);
}

// The exit question asked through the window's close button: its texts,
// then the player stays.
std::string exitQuestion(cGameHarness& game) {
  game.requestClose();
  game.frames(1);
  auto* dialog = dynamic_cast<cLayoutDialog*>(getModalDialog());
  if (!dialog) return "no question";
  const std::string said = textsOf(dialog->dialog());
  game.tap("btnright");
  game.frames(1);
  return said;
}

void expectUnsavedSaid(const std::string& said) {
  EXPECT_EQ(said.find("progress is saved"), std::string::npos) << said;
  for (const char* part : {"Progress made in this run is not saved", "quitting now loses it"})
    EXPECT_NE(said.find(part), std::string::npos) << "missing \"" << part << "\" in: " << said;
}

// A quit whose last save meets full files, and the box it brings.
struct QuitOnAFullDisk {
  std::vector<std::string> full;  // the files whose save fails
  const char* title;
  const char* said;
  Bool progress_saved;
};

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

  void setDiskFull(Bool full, const std::vector<std::string>& files = kSavedFiles) {
    for (const std::string& file : files) {
      const std::string path = m_game.writablePath("profiles/" + file);
      if (full)
        TestSupport::blockSave(path);
      else
        TestSupport::unblockSave(path);
    }
  }

  // Saver (ID 1) and Bea (ID 2), Saver in use on the main menu.
  void twoPlayers() {
    toMenu();
    make("Bea");
    choose("Saver");
    ASSERT_EQ(Engine::cProfile::instance()->getUserName(), "Saver");
  }

  // The options opened from the main menu.
  void openOptions() {
    m_game.tap("btnoptions");
    ASSERT_TRUE(m_game.waitFor([] { return running(kModeOptions); }, 300));
    m_game.frames(1);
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

  // The window's close button, then Quit in the exit question.
  void quitOnAFullDisk(const QuitOnAFullDisk& row);

  void quitThroughTheQuestion() {
    m_game.requestClose();
    m_game.frames(2);
    m_game.tap("btnleft");
    m_game.frames(2);
  }

  std::string profileFile(const std::string& name) { return m_game.writablePath("profiles/" + name); }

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
  // The list on disk already names Saver as the one not written would: her
  // own file is what is not saved.
  const std::string logged =
      "(EE) Profile not saved: Can't write file \"" + m_game.writablePath("profiles/00000001.xml") + "\".";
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

  quitThroughTheQuestion();
  EXPECT_TRUE(m_game.ended());
  EXPECT_EQ(m_game.quitCode(), 0);
}

// A folder at the temporary name of the player's own file ("profiles/
// .00000001.xml.tmp"): her saves fail, told once with what lies in the way.
// A new player made through New player meanwhile is saved all the same, as
// is the list naming her: the next start finds her.
TEST_F(SaveFailure, ANewPlayerMadeWhileAnothersFileCannotBeSavedIsThereAtTheNextStart) {
  setDiskFull(true, {"00000001.xml"});
  g_game_state->setStars(42);
  visitShop();
  toMenu();
  make("Rr");
  ASSERT_EQ(Engine::cProfile::instance()->getUserName(), "Rr");
  ASSERT_EQ(m_boxes.boxes().size(), 1u) << "told once";
  const std::string told = m_boxes.boxes()[0].text;
  EXPECT_NE(told.find("Something other than a file lies at 'profiles/.00000001.xml.tmp'."), std::string::npos) << told;
  EXPECT_EQ(told.find("free disk space"), std::string::npos) << told;
  expectUnsavedSaid(exitQuestion(m_game));

  quitThroughTheQuestion();
  ASSERT_TRUE(m_game.ended());
  EXPECT_EQ(m_boxes.boxes().size(), 1u);
  const std::string list = TestSupport::readFile(profileFile("profiles.xml"));
  EXPECT_NE(list.find("<Profile Name=\"Rr\" ID=\"2\" />"), std::string::npos) << list;
  EXPECT_EQ(Harness::currentUser(m_game.writablePath()), "Rr");
  EXPECT_EQ(stored("unlocked_worlds", "Rr"), "1");
  EXPECT_EQ(stored("shop_money"), "0") << "Saver's file is as it was";
}

// The last thing a player reads before quitting: while saves fail, never
// that the progress is saved, but that quitting loses it and freeing space
// keeps it; once a save succeeds, the question is as before. The question
// tries the save that failed, as quitting would: asked once the folder is
// writable again, with no save in between, it has saved the progress and
// says so, so that nobody stays for nothing.
TEST_F(SaveFailure, TheExitQuestionSaysTheProgressIsNotSavedUntilASaveSucceeds) {
  const struct {
    const char* what;
    Bool saved_first;  // a save of the game's before the question
  } cases[] = {{"a save in between", true}, {"the question first", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NE(exitQuestion(m_game).find("Your progress is saved."), std::string::npos);
    setDiskFull(true);
    g_game_state->setStars(c.saved_first ? 42 : 43);
    visitShop();
    m_game.frames(600);  // minutes later, on the same screen
    expectUnsavedSaid(exitQuestion(m_game));
    expectUnsavedSaid(exitQuestion(m_game));
    EXPECT_FALSE(m_game.ended());
    EXPECT_EQ(m_boxes.boxes().size(), c.saved_first ? 1u : 2u) << "told once";

    setDiskFull(false);
    if (c.saved_first) visitShop();
    const std::size_t lines = m_log.lines().size();
    EXPECT_NE(exitQuestion(m_game).find("Your progress is saved."), std::string::npos);
    EXPECT_EQ(stored("shop_money"), c.saved_first ? "42" : "43");
    for (const std::string& file : kSavedFiles) EXPECT_TRUE(TestSupport::fileExists(profileFile(file))) << file;
    if (!c.saved_first) {
      const std::vector<std::string> all = m_log.lines();
      EXPECT_EQ(std::count(all.begin() + static_cast<std::ptrdiff_t>(lines), all.end(), "(II) Profile: saved again."),
                1);
    }
  }
}

// Quit after the question said the progress is saved, the disk full since:
// the last save fails as the game ends, and the box says what was not
// saved and that the game ends, not that it goes on. When only a backup's
// copy fails, or only the list, which then lacks only its mark that the
// game was closed, the progress itself is saved, and the box says so. One
// game ends per test: each test quits with one row.
const QuitOnAFullDisk kQuitWithEveryFileFull = {
    kSavedFiles, "Progress not saved",
    "Your progress cannot be saved: Can't write file \"profiles/00000001.xml\".\n"
    "The game ends: what was played since the last save is lost.",
    false};
const QuitOnAFullDisk kQuitWithOnlyTheListFull = {
    {"profiles.xml"}, "Player list not saved",
    "The player list cannot be saved: Can't write file \"profiles/profiles.xml\".\n"
    "Only its mark that the game was closed is not saved: your progress is saved.\n"
    "The game ends; the list is left as it was.",
    true};
const QuitOnAFullDisk kQuitWithOnlyABackupFull = {
    {"00000001.xml.backup"}, "Backup not saved",
    "A backup copy cannot be saved: Can't write file \"profiles/00000001.xml.backup\".\n"
    "Your progress itself is saved.\nThe game ends; the backup is left as it was.",
    true};

void SaveFailure::quitOnAFullDisk(const QuitOnAFullDisk& c) {
  EXPECT_NE(exitQuestion(m_game).find("Your progress is saved."), std::string::npos);
  setDiskFull(true, c.full);
  g_game_state->setStars(42);
  quitThroughTheQuestion();
  ASSERT_TRUE(m_game.ended());
  ASSERT_EQ(m_boxes.boxes().size(), 1u);
  EXPECT_EQ(m_boxes.boxes()[0].title, c.title);
  EXPECT_EQ(m_boxes.boxes()[0].text, c.said);
  setDiskFull(false, c.full);
  if (c.progress_saved) {
    EXPECT_EQ(stored("shop_money"), "42");
  }
}

TEST_F(SaveFailure, AQuitWhoseLastSaveFailsSaysTheGameEnds) { quitOnAFullDisk(kQuitWithEveryFileFull); }

TEST_F(SaveFailure, AQuitWhoseOnlyBackupCannotBeCopiedSaysTheProgressIsSaved) {
  quitOnAFullDisk(kQuitWithOnlyABackupFull);
}

TEST_F(SaveFailure, AQuitWhoseListAloneCannotBeSavedSaysOnlyItsClosingMarkIsLost) {
  quitOnAFullDisk(kQuitWithOnlyTheListFull);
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

// Every file a save writes while three players are listed.
const std::vector<std::string> kThreePlayersFiles = {
    "profiles.xml", "profiles.xml.backup", "00000001.xml", "00000001.xml.backup", "00000002.xml",
    "00000002.xml.backup", "00000003.xml", "00000003.xml.backup"};

// Options, Reset progress, yes, on a full disk with a second player listed:
// the reset is whole for the run (no win, score, star or hero left of the
// old progress), the player is told, and the next save that succeeds writes
// it under a new ID and removes the old files.
TEST_F(SaveFailure, AResetOnAFullDiskIsWholeForTheRunAndWrittenByTheNextSave) {
  twoPlayers();
  HeroSlotRecord hero;
  hero.m_type = 2;
  g_game_state->setStars(42);
  g_game_state->setInt("world_0_mission_0_state", 4);
  g_game_state->setWorldScore(0, 900);
  g_game_state->setHeroSlot(3, hero);
  g_game_state->saveProfile();
  setDiskFull(true, kThreePlayersFiles);

  openOptions();
  m_game.tap("btnreset");
  m_game.tap("btnleft");
  ASSERT_TRUE(m_game.waitFor([] { return running(kModeMainMenu); }, 300));
  EXPECT_EQ(m_boxes.boxes().size(), 1u) << "told that it is not saved";
  const auto expectReset = [] {
    EXPECT_EQ(Engine::cProfile::instance()->getUserName(), "Saver");
    EXPECT_EQ(g_game_state->m_stars, 0);
    EXPECT_EQ(g_game_state->getInt("world_0_mission_0_state", 0), 0);
    EXPECT_TRUE(g_game_state->m_world_scores.empty());
    EXPECT_TRUE(g_game_state->m_hero_slots.empty());
    EXPECT_EQ(g_game_state->getInt("unlocked_worlds", 0), 1);
  };
  expectReset();
  choose("Bea");
  choose("Saver");
  expectReset();
  EXPECT_EQ(cPlayerProfiles::names(), (std::list<String>{"Bea", "Saver"}));

  // Asked again while saves fail, the confirmation says what becomes of it.
  openOptions();
  m_game.tap("btnreset");
  const cDialog* confirmation = getOptionsScreen()->getResetConfirmation();
  ASSERT_NE(confirmation, nullptr);
  const std::string note = textsOf(*confirmation);
  EXPECT_NE(note.find("Progress is not saved now: the reset is kept"), std::string::npos) << note;
  m_game.tap("btnright");
  m_game.tap("btnleft");
  ASSERT_TRUE(m_game.waitFor([] { return running(kModeMainMenu); }, 300));
  expectUnsavedSaid(exitQuestion(m_game));

  setDiskFull(false, kThreePlayersFiles);
  g_game_state->saveProfile();
  EXPECT_FALSE(Engine::cProfile::hasUnsavedProgress());
  EXPECT_FALSE(TestSupport::fileExists(profileFile("00000001.xml")));
  EXPECT_FALSE(TestSupport::fileExists(profileFile("00000001.xml.backup")));
  const std::string list = TestSupport::readFile(profileFile("profiles.xml"));
  EXPECT_NE(list.find("<Profile Name=\"Saver\" ID=\"3\" />"), std::string::npos) << list;
  EXPECT_EQ(stored("shop_money"), "0");
  EXPECT_EQ(stored("world_0_mission_0_state"), "");
  EXPECT_EQ(stored("worlds_score_count"), "0");
  EXPECT_EQ(stored("hero_towers_count"), "0");
  EXPECT_NE(list.find("<Profile Name=\"Bea\" ID=\"2\" />"), std::string::npos) << list;
  EXPECT_EQ(stored("shop_money", "Bea"), "0");
}

// Players, a row, Delete, yes, on a full disk: the player is gone for the
// run, the confirmation said what becomes of the deletion, and the next
// save that succeeds writes the list without her and removes her files.
TEST_F(SaveFailure, ADeletionOnAFullDiskIsKeptForTheRunAndDoneByTheNextSave) {
  twoPlayers();
  setDiskFull(true, kThreePlayersFiles);
  g_game_state->setStars(42);
  g_game_state->saveProfile();
  ASSERT_EQ(m_boxes.boxes().size(), 1u);

  m_game.tap("btnprofiles");
  m_game.frames(1);
  m_game.tap("row:Bea");
  m_game.tap("btndelete");
  const cProfiles* players = getMainMenuScreen()->getProfiles();
  ASSERT_NE(players, nullptr);
  ASSERT_NE(players->getDeleteConfirmation(), nullptr);
  const std::string note = textsOf(*players->getDeleteConfirmation());
  EXPECT_NE(note.find("Progress is not saved now: the deletion is kept"), std::string::npos) << note;
  m_game.tap("btnleft");
  EXPECT_EQ(players->getNames(), (std::vector<String>{"Saver"}));
  m_game.tap("btnright");
  m_game.frames(1);
  EXPECT_EQ(cPlayerProfiles::names(), (std::list<String>{"Saver"}));
  EXPECT_TRUE(TestSupport::fileExists(profileFile("00000002.xml")));
  expectUnsavedSaid(exitQuestion(m_game));

  setDiskFull(false, kThreePlayersFiles);
  choose("Saver");
  EXPECT_FALSE(Engine::cProfile::hasUnsavedProgress());
  EXPECT_EQ(TestSupport::readFile(profileFile("profiles.xml")).find("Bea"), std::string::npos);
  EXPECT_FALSE(TestSupport::fileExists(profileFile("00000002.xml")));
  EXPECT_FALSE(TestSupport::fileExists(profileFile("00000002.xml.backup")));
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

// A first start on a folder where the list is never written: the player
// made is in use, and closing the list of players brings the menu back
// rather than a new "New player" that finds her name taken.
TEST(SaveFailureFromTheStart, APlayerMadeWhereTheListIsNeverWrittenLeadsBackToTheMenu) {
  TestSupport::cBoxCapture boxes;
  cGameHarness game;
  game.frames(3);
  ASSERT_TRUE(game.toMainMenu());
  for (const char* file : {"profiles.xml", "00000001.xml"})
    TestSupport::blockSave(game.writablePath(std::string("profiles/") + file));
  game.createPlayer("Ro");
  cMainMenu* menu = getMainMenuScreen();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->getCreateProfile(), nullptr);
  for (int visit = 0; visit < 2; ++visit) {
    game.tap("btnprofiles");
    game.frames(1);
    ASSERT_NE(menu->getProfiles(), nullptr);
    EXPECT_EQ(menu->getProfiles()->getNames(), (std::vector<String>{"Ro"}));
    game.tap("btnright");
    game.frames(2);
    EXPECT_EQ(menu->getProfiles(), nullptr);
    EXPECT_EQ(menu->getCreateProfile(), nullptr) << "visit " << visit;
    EXPECT_EQ(Engine::cProfile::instance()->getUserName(), "Ro");
  }
  game.tap("btnplay");
  EXPECT_TRUE(game.waitFor([] { return running(kModeComics) || running(kModeSelection); }, 300));
  EXPECT_FALSE(TestSupport::fileExists(game.writablePath("profiles/profiles.xml")));
}

}  // namespace
