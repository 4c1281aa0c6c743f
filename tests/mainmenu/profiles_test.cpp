// Players made, chosen and deleted through the dialogs of the whole game,
// with the real profile store: the names as typed survive a restart, a
// name taken in another letter case is refused, and no deletion or switch
// ever writes one player's progress into another player's file.
#include "mainmenu/profiles.h"

#include <gtest/gtest.h>

#include <list>

#include "app/modemachine.h"
#include "common/appmode.h"
#include "common/gamestate.h"
#include "frontend_fixture.h"
#include "logic/profile.h"
#include "mainmenu/createprofile.h"
#include "mainmenu/mainmenu.h"
#include "mainmenu/playerprofiles.h"
#include "math/convert.h"
#include "profile_files.h"
#include "system/gui/guibutton.h"
#include "system/gui/guieditbox.h"
#include "system/gui/guilist.h"
#include "system/gui/guitext.h"
#include "test_support.h"

namespace FrontEndTest {
namespace {

// Helpers that open and close the player list from the menu and build a run with several players.
// names() reads the names from the profile store.
class Profiles : public FrontEnd {
 protected:
  // The player list opened from the menu.
  cProfiles& openList() {
    // The reference is only good while the list is open: closeList makes getProfiles null.
    m_game->tap("btnprofiles");
    EXPECT_NE(menu().getProfiles(), nullptr);
    return *menu().getProfiles();
  }
  void closeList() {
    m_game->tap("btnright");
    EXPECT_EQ(menu().getProfiles(), nullptr);
  }
  // A first run with these players made in this order; the last is current.
  void withPlayers(std::initializer_list<const char*> names) {
    // On a first run the menu opens the creation itself, so the first player is typed straight in.
    // Each later player goes through the list's new button, and the list is closed again
    // afterwards.
    start();
    toMenu();
    Bool first = true;
    for (const char* name : names) {
      if (!first) {
        openList();
        m_game->tap("btnnew");
      }
      createPlayer(name);
      if (!first) closeList();
      first = false;
    }
  }
  // The tests compare this with a sorted list, so the names are expected in sorted order.
  std::list<String> names() { return cPlayerProfiles::names(); }
};

TEST_F(Profiles, NamesAreTakenAsTypedAndComeBackWholeAfterARestart) {
  struct Case {
    const char* typed;
    Bool accepted;
    const char* stored;
  };
  const std::string long_name(300, 'm');
  // A null stored value means the test takes whatever the edit box kept. Empty, blank and
  // trailing-space names are refused. A leading space is kept, and a tab is dropped from the
  // stored name.
  const Case cases[] = {
      {"", false, nullptr},       {" ", false, nullptr},
      {"a ", false, nullptr},     {" a", true, " a"},
      {"<&\">", true, "<&\">"},   {"Zo\xC3\xAB", true, "Zo\xC3\xAB"},
      {"a\tb", true, "ab"},       {"a/nb", true, "a/nb"},
      {"50%d%s", true, "50%d%s"}, {long_name.c_str(), true, nullptr},
  };
  // One player is made first so the list exists, and every case can go through its new button.
  withPlayers({"first"});
  std::list<String> expected = {"first"};
  for (const Case& c : cases) {
    cProfiles& list = openList();
    m_game->tap("btnnew");
    ASSERT_NE(creation(), nullptr) << c.typed;
    m_game->type(c.typed);
    m_game->frames(2);
    EXPECT_EQ(creation()->isOkEnabled(), c.accepted) << c.typed;
    if (!c.accepted) {
      // A refused name is abandoned with btnclose; no player is made.
      m_game->tap("btnclose");
      closeList();
      continue;
    }
    // Read before OK while the creation is still open; for the long name this is what the box
    // kept.
    const String typed = wideToUtf8(creation()->getEditBox()->getTypedText());
    m_game->tap("btnok");
    ASSERT_EQ(list.getCreateProfile(), nullptr) << c.typed;
    const String stored = c.stored ? String(c.stored) : typed;
    if (!c.stored) {
      // As much of the long name as the box shows.
      EXPECT_GT(stored.size(), 10u);
      EXPECT_LT(stored.size(), 300u);
      EXPECT_EQ(long_name.compare(0, stored.size(), stored), 0);
    }
    EXPECT_EQ(list.getSelectedName(), stored) << c.typed;
    EXPECT_EQ(Engine::cProfile::instance()->getUserName(), stored);
    expected.push_back(stored);
    closeList();
  }
  // The run is quit and started again with false, so every check below reads what was stored.
  quit();

  start(false);
  toMenu();
  EXPECT_EQ(menu().getCreateProfile(), nullptr);
  expected.sort();
  EXPECT_EQ(names(), expected);
  // Sorted byte by byte, the cut long name comes last. It was also made last, so it is the current
  // player, and its length comes from expected.back().
  EXPECT_EQ(Engine::cProfile::instance()->getUserName(), std::string(300, 'm').substr(0, expected.back().size()));
  for (const String& name : expected) EXPECT_FALSE(playerFile(name).empty()) << name;
}

// Each typed name differs from a stored one only in letter case. OK must show the exists message
// rather than make a player.
TEST_F(Profiles, ANameTakenInAnotherLetterCaseShowsTheExistsMessage) {
  withPlayers({"anna", "\xC3\xA9lise"});
  for (const char* taken : {"Anna", "ANNA", "\xC3\x89LISE"}) {
    openList();
    m_game->tap("btnnew");
    m_game->type(taken);
    m_game->frames(1);
    m_game->tap("btnok");
    ASSERT_NE(creation(), nullptr) << taken;
    ASSERT_NE(creation()->getExistsMessage(), nullptr);
    EXPECT_TRUE(creation()->getExistsMessage()->isVisible()) << taken;
    // btnleft dismisses the message but the creation stays open; btnclose then closes it.
    m_game->tap("btnleft");
    EXPECT_FALSE(creation()->getExistsMessage()->isVisible());
    m_game->tap("btnclose");
    closeList();
  }
  EXPECT_EQ(names(), (std::list<String>{"anna", "\xC3\xA9lise"}));
}

// The last difficulty tapped wins: hard then easy stores complexity 0.
TEST_F(Profiles, HardThenEasyThenOkMakesAnEasyPlayer) {
  start();
  toMenu();
  m_game->type("Kim");
  m_game->tap("btnhard");
  EXPECT_EQ(creation()->getDifficulty(), cCreateProfile::kHardDifficulty);
  m_game->tap("btneasy");
  m_game->tap("btnok");
  EXPECT_EQ(g_game_state->m_difficulty, 0);
  EXPECT_EQ(Harness::storedValues(m_game->writablePath(), "Kim")["complexity"].text, "0");
}

TEST_F(Profiles, DeletingAnotherPlayerLeavesEveryRemainingFileAsItWas) {
  withPlayers({"amy", "bob", "cid"});
  // cid is current; its 12 stars are saved so its file becomes the baseline.
  g_game_state->m_stars = 12;
  g_game_state->saveProfile();
  const std::string bob = TestSupport::readFile(playerFile("bob"));
  const std::string cid = TestSupport::readFile(playerFile("cid"));
  const std::string amy_file = playerFile("amy");

  cProfiles& list = openList();
  // row:<name> selects that player's row in the list.
  m_game->tap("row:amy");
  EXPECT_EQ(list.getSelectedName(), "amy");
  m_game->tap("btndelete");
  ASSERT_NE(list.getDeleteConfirmation(), nullptr);
  // btnleft confirms the deletion: the confirmation closes and amy leaves the list.
  m_game->tap("btnleft");
  EXPECT_EQ(list.getDeleteConfirmation(), nullptr);
  EXPECT_EQ(list.getNames(), (std::vector<String>{"bob", "cid"}));
  closeList();

  // The player in play stays the one who played, with his progress.
  EXPECT_EQ(Engine::cProfile::instance()->getUserName(), "cid");
  EXPECT_EQ(g_game_state->m_stars, 12);
  // Saving after the deletion must write cid's file with the same bytes and leave bob's file
  // untouched.
  g_game_state->saveProfile();
  EXPECT_FALSE(TestSupport::fileExists(amy_file));
  EXPECT_EQ(TestSupport::readFile(playerFile("bob")), bob);
  EXPECT_EQ(TestSupport::readFile(playerFile("cid")), cid);
}

TEST_F(Profiles, DeletingThePlayerInPlayMovesToTheFirstRemainingWithItsOwnProgress) {
  withPlayers({"amy", "bob"});
  // bob is current with 30 stars. Deleting bob moves play to amy with her own 0 stars, and saving
  // rewrites amy's file unchanged.
  g_game_state->m_stars = 30;
  g_game_state->saveProfile();
  const std::string amy = TestSupport::readFile(playerFile("amy"));
  openList();
  m_game->tap("row:bob");
  m_game->tap("btndelete");
  m_game->tap("btnleft");
  closeList();
  EXPECT_EQ(Engine::cProfile::instance()->getUserName(), "amy");
  EXPECT_EQ(g_game_state->m_stars, 0);
  g_game_state->saveProfile();
  EXPECT_EQ(TestSupport::readFile(playerFile("amy")), amy);
}

TEST_F(Profiles, DeletingTheLastPlayerRemovesTheListAndAsksForANewPlayer) {
  withPlayers({"solo"});
  cProfiles& list = openList();
  m_game->tap("row:solo");
  m_game->tap("btndelete");
  m_game->tap("btnleft");
  EXPECT_TRUE(list.getNames().empty());
  // With no players left, the list file itself is removed.
  EXPECT_FALSE(TestSupport::fileExists(m_game->writablePath("profiles/profiles.xml")));
  // One frame lets the menu replace the list with the creation.
  m_game->frames(1);
  // The list goes; the creation comes back without a way to close it.
  EXPECT_EQ(menu().getProfiles(), nullptr);
  ASSERT_NE(menu().getCreateProfile(), nullptr);
  // No close button is offered, so a player must be made.
  EXPECT_FALSE(m_game->find("btnclose").has_value());
  createPlayer("again");
  EXPECT_EQ(menu().getCreateProfile(), nullptr);
  EXPECT_EQ(Harness::currentUser(m_game->writablePath()), "again");
}

TEST_F(Profiles, ChoosingAPlayerLoadsItsProgressAndNoScoresOfTheOther) {
  withPlayers({"few", "many"});
  // many is current and gets scores for worlds 0 to 2. Choosing few must clear them in memory, so
  // the saves store 0 for few and keep 3 for many.
  for (UInt world = 0; world < 3; ++world) g_game_state->setWorldScore(world, 100);
  g_game_state->saveProfile();
  cProfiles& list = openList();
  m_game->tap("row:few");
  m_game->tap("btnok");
  EXPECT_EQ(menu().getProfiles(), nullptr);
  (void)list;
  EXPECT_EQ(Engine::cProfile::instance()->getUserName(), "few");
  EXPECT_TRUE(g_game_state->m_world_scores.empty());
  g_game_state->saveProfile();
  EXPECT_EQ(Harness::storedValues(m_game->writablePath(), "few")["worlds_score_count"].text, "0");
  EXPECT_EQ(Harness::storedValues(m_game->writablePath(), "many")["worlds_score_count"].text, "3");
}

// A listed player whose file was never written (the program ended before
// her first save) or holds nothing starts, when chosen, as a new player
// does: world 0 open, and the log names her.
TEST_F(Profiles, AChosenPlayerWithoutStoredValuesStartsAsANewPlayer) {
  // Two passes: one where bob's file is removed, and one where it holds the header with no values.
  for (const char* file_text : {"", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<props Name=\"bob\">\n</props>"}) {
    SCOPED_TRACE(file_text);
    withPlayers({"amy", "bob"});
    openList();
    m_game->tap("row:amy");
    m_game->tap("btnok");
    const std::string bob = playerFile("bob");
    // The backup is removed too, so only the missing or empty file is left for bob.
    std::remove((bob + ".backup").c_str());
    if (*file_text)
      TestSupport::writeFile(bob, file_text);
    else
      std::remove(bob.c_str());
    openList();
    m_game->tap("row:bob");
    m_game->tap("btnok");
    ASSERT_EQ(Engine::cProfile::instance()->getUserName(), "bob");
    // unlocked_worlds of 1 is world 0 open, as for a new player.
    EXPECT_EQ(g_game_state->getInt("unlocked_worlds", 0), 1);
  }
}

TEST_F(Profiles, TheDeleteButtonWaitsForASelectionAndTheNewButtonStopsAtElevenPlayers) {
  withPlayers({"p01", "p02", "p03", "p04", "p05", "p06", "p07", "p08", "p09", "p10"});
  cProfiles& list = openList();
  m_game->frames(1);
  EXPECT_TRUE(list.getNewButton()->isEnabled());
  // Clearing the list's selection directly turns the delete button off on the next frame.
  list.getList()->m_selected = guiList::kNoSelection;
  m_game->frames(1);
  EXPECT_FALSE(list.getDeleteButton()->isEnabled());
  m_game->tap("btnnew");
  // An eleventh player turns the new button off. The delete button comes back on because a row is
  // selected again.
  createPlayer("p11");
  m_game->frames(1);
  EXPECT_EQ(list.getNames().size(), 11u);
  EXPECT_FALSE(list.getNewButton()->isEnabled());
  EXPECT_TRUE(list.getDeleteButton()->isEnabled());
}

TEST_F(Profiles, TheDeleteConfirmationNamesThePlayerWithoutReadingTheNameAsAFormat) {
  withPlayers({"100%s %d"});
  cProfiles& list = openList();
  // There is only one player and delete works at once, so that player is the one selected.
  m_game->tap("btndelete");
  ASSERT_NE(list.getDeleteConfirmation(), nullptr);
  const guiObject* text = list.getDeleteConfirmation()->findWidget(0);
  ASSERT_NE(dynamic_cast<const guiText*>(text), nullptr);
  // The name appears whole: its percent signs come out as typed.
  EXPECT_EQ(dynamic_cast<const guiText*>(text)->getText(), L"Delete 100%s %d?");
  m_game->tap("btnright");
  EXPECT_EQ(list.getNames().size(), 1u);
}

// A list lost with its backup names nobody current: the menu lists every
// player the files name, and the player chooses. A name found on disk is
// refused, and nobody's progress is started over.
TEST_F(Profiles, AListLostWithItsBackupListsEveryPlayerToChooseFrom) {
  // Builds a player file that holds a name and a shop_money value.
  const auto props = [](const char* name, const char* stars) {
    return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<props Name=\"") + name +
           "\">\n<p n=\"shop_money\" v=\"" + stars + "\" t=\"Int\" />\n</props>";
  };
  const std::string pp = props("pp", "17");
  // Two player files and no list file: the menu must offer the list rather than the creation.
  start(true, {{"profiles/00000001.xml", pp}, {"profiles/00000002.xml", props("qq", "5")}});
  toMenu();
  m_game->frames(1);
  ASSERT_NE(menu().getProfiles(), nullptr);
  EXPECT_EQ(menu().getCreateProfile(), nullptr);
  EXPECT_EQ(menu().getProfiles()->getNames(), (std::vector<String>{"pp", "qq"}));
  // Closed without a choice, it comes back.
  m_game->tap("btnright");
  m_game->frames(1);
  ASSERT_NE(menu().getProfiles(), nullptr);
  EXPECT_EQ(menu().getCreateProfile(), nullptr);

  m_game->tap("btnnew");
  m_game->type("pp");
  m_game->frames(1);
  m_game->tap("btnok");
  ASSERT_NE(creation(), nullptr);
  ASSERT_NE(creation()->getExistsMessage(), nullptr);
  EXPECT_TRUE(creation()->getExistsMessage()->isVisible());
  m_game->tap("btnleft");
  m_game->tap("btnclose");
  // create refuses pp when called directly as well, and pp's file stays the same byte for byte.
  EXPECT_FALSE(cPlayerProfiles::create("pp", 0));
  EXPECT_EQ(TestSupport::readFile(m_game->writablePath("profiles/00000001.xml")), pp);

  m_game->tap("row:pp");
  m_game->tap("btnok");
  EXPECT_EQ(menu().getProfiles(), nullptr);
  EXPECT_EQ(Engine::cProfile::instance()->getUserName(), "pp");
  // Choosing pp loads its 17 stars from the file.
  EXPECT_EQ(g_game_state->m_stars, 17);
  g_game_state->saveProfile();
  quit();

  // After a restart pp is current straight away, no dialog opens, and qq's file still holds 5.
  start(false);
  toMenu();
  EXPECT_EQ(menu().getProfiles(), nullptr);
  EXPECT_EQ(menu().getCreateProfile(), nullptr);
  EXPECT_EQ(Engine::cProfile::instance()->getUserName(), "pp");
  EXPECT_EQ(g_game_state->m_stars, 17);
  EXPECT_EQ(names(), (std::list<String>{"pp", "qq"}));
  EXPECT_EQ(Harness::storedValues(m_game->writablePath(), "qq")["shop_money"].text, "5");
}

}  // namespace
}  // namespace FrontEndTest
