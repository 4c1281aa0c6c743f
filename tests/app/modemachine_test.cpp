// The mode machine on fake screens, without the engine: every transition a
// screen's result asks for, and the rules of switching, purging, drawing
// and the exit confirmation.
#include "app/modemachine.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/gamewide.h"
#include "app/modaldialog.h"
#include "common/gamesoundmanager.h"
#include "common/gamestate.h"
#include "fake_screen.h"
#include "game_services.h"
#include "logic/profile.h"
#include "logic/properties.h"
#include "platform/messages.h"

namespace {

using AppTest::calls;
using AppTest::g_results;

class ModeMachine : public ::testing::Test {
 protected:
  // The factories are installed before the machine is reset and the screens are created, and the
  // properties are cleared so no comics flag carries over; the calls made while building are
  // dropped.
  void SetUp() override {
    Engine::clearAllProperties();
    AppTest::useFakeScreens();
    resetModeMachine();
    createScreens();
    calls().clear();
  }

  // Undoes everything SetUp and the tests touch: the hide answers, the skip setting, the
  // factories, queued messages such as a posted quit, and the game-wide managers made when a
  // splash is left.
  void TearDown() override {
    std::fill(std::begin(AppTest::g_hides), std::end(AppTest::g_hides), false);
    setSkipHiddenScreens(true);
    resetModeMachine();
    AppTest::useNoScreens();
    Engine::clearAllProperties();
    Platform::clearMessages();
    deleteGameWide();
  }

  // The machine running `mode`'s screen, loaded, as after its loading frames.
  void runIn(Int mode) {
    // Shop and options are reached only as overlays over a battle, so the battle is run first and
    // then asked for them by its result.
    if (mode == kModeShop || mode == kModeOptions) {
      runIn(kModeBattlefield);
      updateWith(kModeBattlefield, mode == kModeShop ? kBattleShop : kBattleOptions);
    } else {
      switchMode(mode, false);
    }
    // Loads step by step as the loading frames would, then marks the machine running; the calls
    // are cleared so a test sees only what follows.
    while (getAppState() == kStateLoading) {
      if (loadModeStep()) setAppState(kStateRunning);
    }
    calls().clear();
  }

  // The result is read by the screen's next update, which resets it to none.
  void updateWith(Int mode, Int result) {
    g_results[mode] = result;
    updateMode(0.016f);
  }

  static bool called(const std::string& call) {
    return std::find(calls().begin(), calls().end(), call) != calls().end();
  }
};

TEST_F(ModeMachine, EachResultLeadsToItsMode) {
  struct Case {
    Int from;
    Int result;
    Int mode;
    Int state;
    std::vector<std::string> calls;
  };
  // Each list is the old screen's update, then the new screen's enter, the old screen's purge and
  // the new screen's precache, as far as each happens. "enter R C F S M" gives the return mode,
  // continue, from battlefield and sub screen, then the mode: "enter 3 1 0 0 4" is the shop over a
  // battle before the next mission. Shop and options purge only themselves, so the battle below
  // needs no loading; unknown results such as 9 or 6 change nothing.
  const Case cases[] = {
      {kModeSplash, kResultDone, kModeMainMenu, kStateLoading, {"update 0", "purge 0", "precache 1"}},
      {kModeMainMenu, kMenuOptions, kModeOptions, kStateLoading, {"update 1", "enter 1 0 0 0 5", "precache 5"}},
      {kModeSelection, kSelectionBack, kModeMainMenu, kStateLoading, {"update 2", "purge 2", "precache 1"}},
      {kModeSelection, kSelectionShop, kModeShop, kStateLoading, {"update 2", "enter 2 0 0 0 4", "precache 4"}},
      {kModeSelection, kSelectionPlay, kModeBattlefield, kStateLoading, {"update 2", "purge 2", "precache 3"}},
      {kModeBattlefield, kBattleShop, kModeShop, kStateLoading, {"update 3", "enter 3 0 0 0 4", "precache 4"}},
      {kModeBattlefield, kBattleShopBeforeNext, kModeShop, kStateLoading, {"update 3", "enter 3 1 0 0 4", "precache 4"}},
      {kModeBattlefield,
       kBattleMissionSelection,
       kModeSelection,
       kStateLoading,
       {"update 3", "enter -1 0 0 2 2", "purge 3", "precache 2"}},
      {kModeBattlefield, kBattleOptions, kModeOptions, kStateLoading, {"update 3", "enter 3 0 1 0 5", "precache 5"}},
      {kModeBattlefield, kBattleMainMenu, kModeMainMenu, kStateLoading, {"update 3", "purge 3", "precache 1"}},
      {kModeShop, kResultDone, kModeBattlefield, kStateRunning, {"update 4", "purge 4"}},
      {kModeOptions, kResultDone, kModeBattlefield, kStateRunning, {"update 5", "purge 5"}},
      {kModeComics, kResultDone, kModeSelection, kStateLoading, {"update 6", "enter -1 0 0 1 2", "purge 6", "precache 2"}},
      {kModeMainMenu, kResultNone, kModeMainMenu, kStateRunning, {"update 1"}},
      {kModeMainMenu, 9, kModeMainMenu, kStateRunning, {"update 1"}},
      {kModeBattlefield, 6, kModeBattlefield, kStateRunning, {"update 3"}},
  };
  for (const Case& c : cases) {
    // SetUp runs again so each case starts from a fresh machine and call list.
    SetUp();
    runIn(c.from);
    updateWith(c.from, c.result);
    EXPECT_EQ(getAppMode(), c.mode) << c.from << " -> " << c.result;
    EXPECT_EQ(getAppState(), c.state) << c.from << " -> " << c.result;
    EXPECT_EQ(calls(), c.calls) << c.from << " -> " << c.result;
  }
}

TEST_F(ModeMachine, LeavingTheSplashDeletesItAndCreatesTheGameWideManagers) {
  runIn(kModeSplash);
  updateWith(kModeSplash, kResultDone);
  // The splash is deleted once it is left, not just purged.
  EXPECT_EQ(getScreen(kModeSplash), nullptr);
  EXPECT_NE(cGameSoundManager::instance(), nullptr);
}

TEST_F(ModeMachine, ComicsAreMadeForEachVisitAndDeletedWhenLeft) {
  EXPECT_EQ(getScreen(kModeComics), nullptr);
  runIn(kModeComics);
  ASSERT_NE(getScreen(kModeComics), nullptr);
  updateWith(kModeComics, kResultDone);
  EXPECT_EQ(getScreen(kModeComics), nullptr);
}

TEST_F(ModeMachine, TheFirstPlayOfAProfileFadesToTheComicsAndTheNextGoesToTheWorlds) {
  runIn(kModeMainMenu);
  // The first play sets comics_shown and fades instead of switching mode.
  updateWith(kModeMainMenu, kMenuPlay);
  EXPECT_EQ(getAppMode(), kModeMainMenu);
  EXPECT_EQ(getAppState(), kStateFadingToComics);
  EXPECT_EQ(Engine::properties<Engine::ePropertyType::Bool>().count("comics_shown"), 1u);

  // Stands in for the end of the fade. With the flag now set, the same result goes straight to the
  // selection, entered with sub screen 1.
  setAppState(kStateRunning);
  calls().clear();
  updateWith(kModeMainMenu, kMenuPlay);
  EXPECT_EQ(getAppMode(), kModeSelection);
  EXPECT_EQ(calls(), (std::vector<std::string>{"update 1", "enter -1 0 0 1 2", "purge 1", "precache 2"}));
}

TEST_F(ModeMachine, TheComicsStayShownForAProfileAcrossARestartOnceSaved) {
  Harness::cGameServices services;
  services.start();
  new Engine::cProfile("alice");
  {
    cGameState progress;
    runIn(kModeMainMenu);
    updateWith(kModeMainMenu, kMenuPlay);
    EXPECT_EQ(getAppState(), kStateFadingToComics);
    // Saving the profile stores the flag, so after the services restart, the fresh machine skips
    // the comics.
    progress.saveProfile();
  }
  services.restart();
  resetModeMachine();
  createScreens();
  cGameState progress;
  runIn(kModeMainMenu);
  updateWith(kModeMainMenu, kMenuPlay);
  EXPECT_EQ(getAppMode(), kModeSelection);
}

TEST_F(ModeMachine, OnlyThePresenceOfTheComicsFlagCounts) {
  // A flag set to false still counts as shown, since only its presence is checked.
  Engine::setProperty<Engine::ePropertyType::Bool>("comics_shown", false);
  runIn(kModeMainMenu);
  updateWith(kModeMainMenu, kMenuPlay);
  EXPECT_EQ(getAppMode(), kModeSelection);
}

TEST_F(ModeMachine, SwitchingToTheCurrentModeDoesNothing) {
  runIn(kModeSelection);
  switchMode(kModeSelection, true);
  EXPECT_EQ(getAppState(), kStateRunning);
  EXPECT_TRUE(calls().empty());
}

TEST_F(ModeMachine, TheShopOverTheSelectionReturnsWithoutReloadingIt) {
  runIn(kModeSelection);
  updateWith(kModeSelection, kSelectionShop);
  // Runs the shop's loading steps until one reports done.
  while (!loadModeStep()) {
  }
  setAppState(kStateRunning);
  calls().clear();
  // Leaving the shop purges only the shop; the next update goes to the selection, which is not
  // loaded again.
  updateWith(kModeShop, kResultDone);
  EXPECT_EQ(getAppMode(), kModeSelection);
  EXPECT_EQ(calls(), (std::vector<std::string>{"update 4", "purge 4"}));
  calls().clear();
  updateMode(0.016f);
  EXPECT_EQ(calls(), (std::vector<std::string>{"update 2"}));
}

TEST_F(ModeMachine, OptionsOverABattleDrawTheBattleBelowAndOnlyTheOptionsUpdate) {
  runIn(kModeOptions);
  drawMode();
  updateMode(0.016f);
  EXPECT_EQ(calls(), (std::vector<std::string>{"draw 3", "draw 5", "update 5"}));
  // The options know they return to the battle and were entered from it.
  EXPECT_EQ(getModeEntry(kModeOptions).m_return_mode, kModeBattlefield);
  EXPECT_TRUE(getModeEntry(kModeOptions).m_from_battlefield);
}

TEST_F(ModeMachine, AnOverlayThatHidesItsScreenIsDrawnAlone) {
  struct Case {
    Int mode;
    Bool hides;
    Bool skip;
    std::vector<std::string> drawn;
  };
  // Hiding the screen below takes both the overlay's hidesBelow and the skip setting; with either
  // one off, both screens are drawn.
  const Case cases[] = {
      {kModeShop, true, true, {"draw 4"}},
      {kModeShop, false, true, {"draw 3", "draw 4"}},
      {kModeShop, true, false, {"draw 3", "draw 4"}},
      {kModeOptions, true, true, {"draw 5"}},
      {kModeOptions, false, true, {"draw 3", "draw 5"}},
      // Only an overlay's word counts: a battle that says so still shows.
      {kModeBattlefield, true, true, {"draw 3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " hides " + std::to_string(c.hides) + " skip " + std::to_string(c.skip));
    resetModeMachine();
    createScreens();
    AppTest::g_hides[c.mode] = c.hides;
    setSkipHiddenScreens(c.skip);
    runIn(c.mode);
    drawMode();
    EXPECT_EQ(calls(), c.drawn);
    AppTest::g_hides[c.mode] = false;
  }
}

TEST_F(ModeMachine, AMissingScreenLoadsAtOnceAndOnlyAMissingSplashMovesOn) {
  AppTest::useNoScreens();
  resetModeMachine();
  createScreens();
  // With no factories, a missing screen's load finishes in one step. A missing splash's update
  // moves on to the main menu, while a missing menu stays put and nothing is recorded.
  switchMode(kModeSplash, true);
  EXPECT_TRUE(loadModeStep());
  setAppState(kStateRunning);
  drawMode();
  updateMode(0.016f);
  EXPECT_EQ(getAppMode(), kModeMainMenu);
  EXPECT_TRUE(loadModeStep());
  setAppState(kStateRunning);
  for (int i = 0; i < 3; ++i) updateMode(0.016f);
  EXPECT_EQ(getAppMode(), kModeMainMenu);
  EXPECT_TRUE(calls().empty());
}

TEST_F(ModeMachine, NoModeLoadsNothing) {
  // Before any switch the mode is none: the load reports not done, and drawing, updating and
  // purging call nothing.
  EXPECT_EQ(getAppMode(), kModeNone);
  EXPECT_FALSE(loadModeStep());
  drawMode();
  updateMode(0.016f);
  purgeMode(kModeNone);
  EXPECT_TRUE(calls().empty());
}

// A dialog that answers with the click the test sets.
int g_dialogs_made = 0;
Int g_click = 0;

class cFakeDialog : public iModalDialog {
 public:
  void draw() override { calls().push_back("dialog draw"); }
  // The click is not reset, so the dialog answers the same on every update until the test changes
  // it.
  Int update(Float) override { return g_click; }
};

std::unique_ptr<iModalDialog> makeDialog(const char* file) {
  // Fails the test if asked for any layout but the exit confirmation, and counts the dialogs made.
  EXPECT_STREQ(file, "mainmenu/confirmation_exit.xml");
  ++g_dialogs_made;
  return std::make_unique<cFakeDialog>();
}

class ExitConfirmation : public ModeMachine {
 protected:
  void SetUp() override {
    ModeMachine::SetUp();
    g_dialogs_made = 0;
    g_click = 0;
    // The previous factory is saved and restored in TearDown so later tests get it back.
    m_saved_factory = getModalDialogFactory();
    setModalDialogFactory(&makeDialog);
  }
  void TearDown() override {
    setModalDialogFactory(m_saved_factory);
    ModeMachine::TearDown();
  }

  ModalDialogFactory m_saved_factory = nullptr;

  // Reads queued messages until the queue reports none or a quit is found.
  static Bool quitPosted() {
    Platform::Message message;
    while (Platform::peekMessage(message))
      if (message.message == Platform::WM_QUIT) return true;
    return false;
  }
};

TEST_F(ExitConfirmation, AskingTwiceOpensOneDialog) {
  openExitConfirmation();
  openExitConfirmation();
  EXPECT_EQ(g_dialogs_made, 1);
  EXPECT_NE(getModalDialog(), nullptr);
}

TEST_F(ExitConfirmation, TheRightButtonClosesItAndTheLeftEndsTheGameKeepingIt) {
  openExitConfirmation();
  // updateModalDialog returns true while a dialog is up, including the update that closes it, and
  // false when there is none. Click 0 keeps it open, 2 closes it without a quit, and 1 posts a
  // quit and leaves the dialog up.
  EXPECT_TRUE(updateModalDialog(0.016f));
  EXPECT_NE(getModalDialog(), nullptr);
  g_click = 2;
  EXPECT_TRUE(updateModalDialog(0.016f));
  EXPECT_EQ(getModalDialog(), nullptr);
  EXPECT_FALSE(quitPosted());
  EXPECT_FALSE(updateModalDialog(0.016f));

  openExitConfirmation();
  g_click = 1;
  EXPECT_TRUE(updateModalDialog(0.016f));
  EXPECT_NE(getModalDialog(), nullptr);
  EXPECT_TRUE(quitPosted());
}

TEST_F(ExitConfirmation, WithoutADialogTheRequestEndsTheGame) {
  setModalDialogFactory(nullptr);
  // With no factory, the request posts the quit at once.
  openExitConfirmation();
  EXPECT_EQ(getModalDialog(), nullptr);
  EXPECT_TRUE(quitPosted());
}

TEST_F(ExitConfirmation, LeavingTheBattlefieldThroughTheConfirmationKeepsTheHeroSlots) {
  runIn(kModeBattlefield);
  purgeMode(kModeBattlefield);
  EXPECT_EQ(calls(), (std::vector<std::string>{"purge 3"}));
  calls().clear();
  openExitConfirmation();
  // Once the confirmation is open, purging the battle calls its beforeExit first.
  purgeMode(kModeBattlefield);
  EXPECT_EQ(calls(), (std::vector<std::string>{"before exit 3", "purge 3"}));
}

}  // namespace
