// A player is never lost: values XML cannot hold are written so that the
// file reads back, only a file that parses becomes a backup, and a damaged
// or lost list of players comes back from its backup or from the players'
// own files.
#include <list>
#include <set>
#include <string>
#include <vector>

#include "box_capture.h"
#include "profile_fixture.h"

using namespace Engine;
using K = ePropertyType;

namespace {

const std::string kReplacement = "\xEF\xBF\xBD";

}  // namespace

class ProfileListTest : public ProfileFixture {
 protected:
  // anna (ID 1) with a score of 7, bob (ID 2), anna current; two runs, so
  // that the list and anna's file both have backups.
  void makeTwoPlayers() {
    for (int run = 0; run < 2; ++run) {
      { cProfile anna("anna"); }
      { cProfile bob("bob"); }
      cProfile anna("anna");
      setProperty<K::Int>("score", 7);
    }
    rerun();
  }

  // pp and qq listed with the one ID 1, whose file holds qq's values and
  // whose backup alone holds pp's 17 stars.
  void layPpLeftInQqsBackup() {
    TestSupport::writeFile(profileFile("profiles.xml"),
                           "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Profiles NextID=\"2\" CurrentUser=\"pp\" "
                           "NowPlaying=\"0\" >\n<Profile Name=\"pp\" ID=\"1\" />\n<Profile Name=\"qq\" ID=\"1\" />\n"
                           "</Profiles>");
    TestSupport::writeFile(profileFile("00000001.xml"), propsFile("qq", "<p n=\"score\" v=\"5\" t=\"Int\" />\n"));
    TestSupport::writeFile(profileFile("00000001.xml.backup"),
                           propsFile("pp", "<p n=\"stars\" v=\"17\" t=\"Int\" />\n"));
  }

  // The list on disk with its text `from` replaced by `to`.
  void editList(const std::string& from, const std::string& to) {
    std::string list = readProfileFile("profiles.xml");
    const std::size_t at = list.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    list.replace(at, from.size(), to);
    TestSupport::writeFile(profileFile("profiles.xml"), list);
  }
};

TEST_F(ProfileListTest, TextsXmlCannotHoldAreSavedAsReplacementCharacters) {
  {
    cProfile anna("anna");
    setProfileString("bytes", "a\xFF" "b\xC3");
    setProperty<K::WString>("lone", WString{L'x', static_cast<wchar_t>(0xD800), L'y'});
    setProperty<K::WString>("nonchar", WString{static_cast<wchar_t>(0xFFFE), static_cast<wchar_t>(0xFFFF)});
    setProperty<K::WString>("pair", WString{static_cast<wchar_t>(0xD83D), static_cast<wchar_t>(0xDE00)});
  }
  rerun();
  cProfile anna("anna");
  EXPECT_EQ(properties<K::String>().at("bytes"), "a" + kReplacement + "b" + kReplacement);
  EXPECT_EQ(properties<K::WString>().at("lone"), (WString{L'x', 0xFFFD, L'y'}));
  EXPECT_EQ(properties<K::WString>().at("nonchar"), (WString{0xFFFD, 0xFFFD}));
  EXPECT_EQ(properties<K::WString>().at("pair"), (WString{0xD83D, 0xDE00}));
}

TEST_F(ProfileListTest, ANameXmlCannotHoldKeepsEveryPlayerOnTheList) {
  { cProfile anna("anna"); }
  { cProfile odd("odd\xFE"); }
  rerun();
  cProfile anna("anna");
  EXPECT_EQ(namesOf(anna), (std::list<String>{"anna", "odd" + kReplacement}));
}

TEST_F(ProfileListTest, AFileDamagedAfterItsSaveNeverBecomesTheBackup) {
  cProfile anna("anna");
  setProperty<K::Int>("score", 1);
  anna.save();
  setProperty<K::Int>("score", 2);
  anna.save();
  const std::string good = readProfileFile("00000001.xml");
  // A disk fault or a sync tool between two saves of the same object.
  TestSupport::writeFile(profileFile("00000001.xml"), good.substr(0, good.size() / 2));
  setProperty<K::Int>("score", 3);
  anna.save();
  EXPECT_NE(readProfileFile("00000001.xml.backup").find("v=\"1\""), std::string::npos);
}

TEST_F(ProfileListTest, ADamagedListLoadsItsBackup) {
  const struct {
    const char* damage;
    size_t keep;  // bytes of the list kept; npos: replaced by the damage
  } cases[] = {{"", std::string::npos}, {"\x01\x02garbage", std::string::npos}, {"", 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    makeTwoPlayers();
    const std::string list = readProfileFile("profiles.xml");
    TestSupport::writeFile(profileFile("profiles.xml"),
                           c.keep == std::string::npos ? std::string(c.damage) : list.substr(0, c.keep));
    rerun();
    String user;
    cProfile::getCurrentUser(user, nullptr);
    EXPECT_EQ(user, "anna");
    cProfile anna(user.c_str());
    EXPECT_EQ(anna.getProfileId(), "00000001");
    EXPECT_EQ(intValue("score"), 7);
    EXPECT_EQ(namesOf(anna), (std::list<String>{"anna", "bob"}));
  }
}

TEST_F(ProfileListTest, ACurrentUserTheListDoesNotHoldGivesTheFirstListedPlayer) {
  for (const char* current : {"carol", ""}) {
    SCOPED_TRACE(current);
    makeTwoPlayers();
    editList("CurrentUser=\"anna\"", std::string("CurrentUser=\"") + current + "\"");
    const std::string anna_file = readProfileFile("00000001.xml");
    expectCurrentUser("anna");
    {
      cProfile anna("anna");
      EXPECT_EQ(intValue("score"), 7);
      EXPECT_EQ(namesOf(anna), (std::list<String>{"anna", "bob"}));
    }
    EXPECT_EQ(readProfileFile("00000001.xml").find("score"), anna_file.find("score"));
    rerun();
  }
}

TEST_F(ProfileListTest, AListLostWithItsBackupIsRebuiltFromThePlayersFiles) {
  makeTwoPlayers();
  TestSupport::writeFile(profileFile("profiles.xml"), "");
  TestSupport::writeFile(profileFile("profiles.xml.backup"), "<Prof");
  rerun();
  EXPECT_TRUE(cProfile::profilesFileExists());
  {
    cProfile anna("anna");
    EXPECT_EQ(anna.getProfileId(), "00000001");
    EXPECT_EQ(intValue("score"), 7);
    EXPECT_EQ(namesOf(anna), (std::list<String>{"anna", "bob"}));
  }
  // Both files gone: the players' own files still name them. Neither is
  // current; the object that holds no profile names both, so that one can be
  // chosen, and writes nothing.
  std::remove(profileFile("profiles.xml").c_str());
  std::remove(profileFile("profiles.xml.backup").c_str());
  rerun();
  EXPECT_TRUE(cProfile::profilesFileExists());
  {
    String user = "?";
    cProfile::getCurrentUser(user, nullptr);
    EXPECT_EQ(user, "");
    cProfile nobody(user.c_str());
    EXPECT_EQ(namesOf(nobody), (std::list<String>{"anna", "bob"}));
    EXPECT_TRUE(nobody.save());
  }
  EXPECT_FALSE(hasProfileFile("profiles.xml"));
  cProfile bob("bob");
  EXPECT_EQ(bob.getProfileId(), "00000002");
  EXPECT_NE(readProfileFile("profiles.xml").find("NextID=\"3\""), std::string::npos);
}

// The list lost with its backup, and the folder holding more entries than
// a listing may read, so that its listing gives none of them: the players'
// files are still found by their IDs, as the store names them (pp's 1717
// stars under ID 1, qq under ID 2, rr under ID 40 with only a backup). A new
// player takes an ID none of them has, and a deletion removes exactly the
// deleted player's files.
TEST_F(ProfileListTest, PlayersFilesAreFoundByTheirIdsWhateverTheListingHolds) {
  const struct {
    const char* what;
    int others;  // entries beside the players' files
  } cases[] = {{"nothing beside them", 0}, {"16,400 other entries beside them", 16400}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    startWith(constantsXml("<game profiles=\"profiles\"/>"));
    TestSupport::writeFile(profileFile("00000001.xml"), propsFile("pp", "<p n=\"stars\" v=\"1717\" t=\"Int\" />\n"));
    TestSupport::writeFile(profileFile("00000002.xml"), propsFile("qq", "<p n=\"stars\" v=\"2\" t=\"Int\" />\n"));
    TestSupport::writeFile(profileFile("00000040.xml.backup"),
                           propsFile("rr", "<p n=\"stars\" v=\"40\" t=\"Int\" />\n"));
    for (int i = 0; i < c.others; ++i) TestSupport::writeFile(profileFile("other" + std::to_string(i)), "");
    rerun();
    EXPECT_TRUE(cProfile::profilesFileExists());
    {
      cProfile nobody("");
      EXPECT_EQ(namesOf(nobody), (std::list<String>{"pp", "qq", "rr"}));
    }
    {
      cProfile pp("pp");
      EXPECT_EQ(pp.getProfileId(), "00000001");
      EXPECT_EQ(intValue("stars"), 1717);
    }
    clearAllProperties();
    {
      cProfile ss("ss");
      EXPECT_EQ(ss.getProfileId(), "00000041");
      EXPECT_EQ(namesOf(ss), (std::list<String>{"pp", "qq", "rr", "ss"}));
      ss.deleteProfile("qq");
    }
    EXPECT_FALSE(hasProfileFile("00000002.xml"));
    EXPECT_TRUE(hasProfileFile("00000001.xml"));
    EXPECT_TRUE(hasProfileFile("00000040.xml.backup"));
  }
}

TEST_F(ProfileListTest, ADeletedPlayerDoesNotComeBackFromTheListsBackup) {
  makeTwoPlayers();
  {
    cProfile anna("anna");
    anna.deleteProfile("bob");
  }
  TestSupport::writeFile(profileFile("profiles.xml"), "");
  rerun();
  cProfile anna("anna");
  EXPECT_EQ(namesOf(anna), (std::list<String>{"anna"}));
}

TEST_F(ProfileListTest, DeletingTheLastPlayerLeavesNothingToRebuild) {
  {
    cProfile anna("anna");
    anna.deleteProfile("anna");
  }
  rerun();
  EXPECT_FALSE(cProfile::profilesFileExists());
  EXPECT_FALSE(hasProfileFile("profiles.xml.backup"));
}

// One flipped bit turns ID "1" into "0": the entry is damaged, and the
// player's own file, which names her, gives her ID back. Neither the list
// nor its backup is ever written with the damaged ID. An ID or NextID read
// only in part ("1abc", "1e40") keeps the number it starts with, as a value
// does. Each is logged.
TEST_F(ProfileListTest, AnEntryWithADamagedIdFindsThePlayersOwnFile) {
  ASSERT_TRUE(kLogToStderr);
  const struct {
    const char* id;
    const char* next_id;
    const char* logged;  // null: no "is read as"
    Bool damaged;
  } cases[] = {
      {"0", "3", "has the damaged ID '0'", true},
      {"-1", "3", "has the damaged ID '-1'", true},
      {"4294967296", "3", "has the damaged ID '4294967296'", true},
      {"99999999999999999999", "3", "has the damaged ID '99999999999999999999'", true},
      {"one", "3", "has the damaged ID 'one'", true},
      {"", "3", "has the damaged ID ''", true},
      {"1abc", "3", "player 'anna' has the ID '1abc'; it is read as 1.", false},
      {"1e40", "3", "player 'anna' has the ID '1e40'; it is read as 1.", false},
      {"1", "3abc", "NextID '3abc' is read as 3.", false},
      {"1", "3", nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + c.next_id);
    makeTwoPlayers();
    const std::string entry = "Name=\"anna\" ID=\"1\"";
    editList(entry, std::string("Name=\"anna\" ID=\"") + c.id + "\"");
    editList("NextID=\"3\"", std::string("NextID=\"") + c.next_id + "\"");
    expectCurrentUser("anna");
    ::testing::internal::CaptureStderr();
    {
      cProfile anna("anna");
      EXPECT_EQ(anna.getProfileId(), "00000001");
      EXPECT_EQ(intValue("score"), 7);
      EXPECT_EQ(namesOf(anna), (std::list<String>{"anna", "bob"}));
    }
    const std::string logged = ::testing::internal::GetCapturedStderr();
    if (c.logged)
      EXPECT_NE(logged.find(c.logged), std::string::npos) << logged;
    else
      EXPECT_EQ(logged.find("is read as"), std::string::npos) << logged;
    if (c.damaged) {
      for (const char* file : {"profiles.xml", "profiles.xml.backup"})
        EXPECT_NE(readProfileFile(file).find(entry), std::string::npos) << file;
    }
    startWith(constantsXml("<game profiles=\"profiles\"/>"));
  }
}

// A player whose file was written while the list could not be (a list that
// could not be read, a full disk) is found by her file at the next start:
// her main file, or its backup when that alone names her, which the line
// that adds her names. A file whose name New player would refuse (a line
// break, 3,000 characters, a listed name in other letter case, a trailing
// space, a tab, a character beyond the fonts) is logged with the file and
// left as it is; so is one when the list is lost and rebuilt from the files.
TEST_F(ProfileListTest, APlayerTheListDoesNotNameIsFoundByHerFileUnderNewPlayersRules) {
  ASSERT_TRUE(kLogToStderr);
  const std::string long_name(3000, 'b');
  const struct {
    const char* what;
    const char* file;
    std::string name;  // as the file's Name attribute holds it
    Bool added;
    Bool list_lost;
  } cases[] = {
      {"her file", "00000005.xml", "bea", true, false},
      {"her backup alone", "00000005.xml.backup", "bea", true, false},
      {"a line break", "00000005.xml", "be&#10;a", false, false},
      {"a line break, the list lost", "00000005.xml", "be&#10;a", false, true},
      {"3,000 characters", "00000005.xml", long_name, false, false},
      {"a listed name in other letter case", "00000005.xml", "ANNA", false, false},
      {"a trailing space", "00000005.xml", "bea ", false, false},
      {"a tab", "00000005.xml", "be&#9;a", false, false},
      {"a character beyond the fonts", "00000005.xml", "be&#x1F600;a", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    startWith(constantsXml("<game profiles=\"profiles\"/>"));
    rerun();
    makeTwoPlayers();
    const std::string bea = propsFile(c.name.c_str(), "<p n=\"score\" v=\"5\" t=\"Int\" />\n");
    TestSupport::writeFile(profileFile(c.file), bea);
    if (c.list_lost) {
      std::remove(profileFile("profiles.xml").c_str());
      std::remove(profileFile("profiles.xml.backup").c_str());
    }
    rerun();
    ::testing::internal::CaptureStderr();
    {
      cProfile anna("anna");
      EXPECT_EQ(namesOf(anna),
                c.added ? (std::list<String>{"anna", "bea", "bob"}) : (std::list<String>{"anna", "bob"}));
      setProperty<K::Int>("score", 8);
      EXPECT_TRUE(anna.save());
    }
    const std::string logged = ::testing::internal::GetCapturedStderr();
    const std::string added = "(WW) Profile list 'profiles/profiles.xml' does not name the player 'bea' of 'profiles/" +
                              std::string(c.file) + "'; she is added.";
    const std::string refused = "(WW) Profile file 'profiles/" + std::string(c.file) +
                                "' names a player by a name New player refuses; it is left as it is.";
    EXPECT_EQ(countLines(logged, added), c.added ? 1 : 0) << logged;
    EXPECT_GE(countLines(logged, refused), c.added ? 0 : 1) << logged;
    if (c.added) {
      cProfile player("bea");
      EXPECT_EQ(player.getProfileId(), "00000005");
      EXPECT_EQ(intValue("score"), 5);
      EXPECT_NE(readProfileFile("profiles.xml").find("Name=\"bea\" ID=\"5\""), std::string::npos);
    } else {
      EXPECT_EQ(readProfileFile(c.file), bea);
      EXPECT_EQ(readProfileFile("profiles.xml").find("ID=\"5\""), std::string::npos);
    }
  }
}

TEST_F(ProfileListTest, AnEntryWithADamagedIdAndNoFileGetsANewId) {
  makeTwoPlayers();
  editList("Name=\"bob\" ID=\"2\"", "Name=\"bob\" ID=\"0\"");
  std::remove(profileFile("00000002.xml").c_str());
  std::remove(profileFile("00000002.xml.backup").c_str());
  rerun();
  cProfile bob("bob");
  EXPECT_EQ(bob.getProfileId(), "00000003");
  EXPECT_EQ(namesOf(bob), (std::list<String>{"anna", "bob"}));
}

// One flipped bit turns "2" into "1": two players share an ID. The file of
// that ID names the player who owns it; the other takes the ID of the file
// that names her, or a new one. No player reads or writes another's file,
// and the damaged list never replaces its backup.
TEST_F(ProfileListTest, AnIdListedTwiceStaysWithThePlayerItsFileNames) {
  const struct {
    const char* what;
    const char* entry;
    const char* damaged;
    Bool bob_has_files;
    const char* bob_id;
  } cases[] = {
      {"bob's ID turned into anna's", "Name=\"bob\" ID=\"2\"", "Name=\"bob\" ID=\"1\"", true, "00000002"},
      {"anna's ID turned into bob's", "Name=\"anna\" ID=\"1\"", "Name=\"anna\" ID=\"2\"", true, "00000002"},
      {"bob's ID turned into anna's, bob without files", "Name=\"bob\" ID=\"2\"", "Name=\"bob\" ID=\"1\"", false,
       "00000003"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    makeTwoPlayers();
    {
      cProfile bob("bob");
      setProperty<K::Int>("score", 3);
    }
    { cProfile anna("anna"); }
    rerun();
    editList(c.entry, c.damaged);
    if (!c.bob_has_files) {
      std::remove(profileFile("00000002.xml").c_str());
      std::remove(profileFile("00000002.xml.backup").c_str());
    }
    const std::string anna_file = readProfileFile("00000001.xml");
    rerun();
    ::testing::internal::CaptureStderr();
    {
      cProfile anna("anna");
      EXPECT_EQ(anna.getProfileId(), "00000001");
      EXPECT_EQ(intValue("score"), 7);
      EXPECT_EQ(namesOf(anna), (std::list<String>{"anna", "bob"}));
    }
    const std::string logged = ::testing::internal::GetCapturedStderr();
    const std::string player = std::string(c.damaged).substr(6, std::string(c.damaged).find('"', 6) - 6);
    EXPECT_NE(logged.find("(WW) Profile list 'profiles/profiles.xml': player '" + player + "' has the damaged ID '"),
              std::string::npos)
        << logged;
    {
      cProfile bob("bob");
      EXPECT_EQ(bob.getProfileId(), c.bob_id);
      const auto score = properties<K::Int>().find("score");
      if (c.bob_has_files) {
        ASSERT_NE(score, properties<K::Int>().end());
        EXPECT_EQ(score->second, 3);
      } else {
        EXPECT_EQ(score, properties<K::Int>().end()) << "anna's values are not bob's";
      }
    }
    EXPECT_EQ(readProfileFile("00000001.xml"), anna_file);
    EXPECT_NE(readProfileFile(std::string(c.bob_id) + ".xml").find("<props Name=\"bob\">"), std::string::npos);
    for (const char* file : {"profiles.xml", "profiles.xml.backup"})
      EXPECT_EQ(readProfileFile(file).find(c.damaged), std::string::npos) << file;
    rerun();
  }
}

// A player's file that names another player (a copy a sync tool put in its
// place) is never read as hers, and her saves never write over it.
TEST_F(ProfileListTest, AFileThatNamesAnotherPlayerIsNeverTakenAsHers) {
  makeTwoPlayers();
  const std::string anna_file = readProfileFile("00000001.xml");
  TestSupport::writeFile(profileFile("00000002.xml"), anna_file);
  rerun();
  ::testing::internal::CaptureStderr();
  {
    cProfile bob("bob");
    EXPECT_EQ(properties<K::Int>().count("score"), 0u);
    EXPECT_EQ(bob.getProfileId(), "00000003");
    setProperty<K::Int>("won", 1);
  }
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(logged.find("names the player 'anna', not 'bob'."), std::string::npos) << logged;
  EXPECT_EQ(readProfileFile("00000002.xml"), anna_file);
  EXPECT_EQ(readProfileFile("00000001.xml"), anna_file);
  rerun();
  cProfile bob("bob");
  EXPECT_EQ(bob.getProfileId(), "00000003");
  EXPECT_EQ(intValue("won"), 1);
}

// What a list with one ID twice left after one save: pp's values only in
// the backup of a file that names qq (or a list lost, rebuilt from such files). She takes a new ID with those values,
// written under it at once, before any save of qq's can replace that backup.
TEST_F(ProfileListTest, APlayerLeftOnlyInTheBackupOfAnotherPlayersFileFindsHerValues) {
  const struct {
    const char* what;
    const char* qq_id;
    Bool qq_first;
  } cases[] = {
      {"her ID's file names qq", "2", false},
      {"her ID's file names qq, qq plays first", "2", true},
      {"her ID listed for qq too, qq plays first", "1", true},
      {"the list lost, rebuilt from the files", nullptr, false},
  };
  const auto file = [](const char* name, const char* values) {
    return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<props Name=\"") + name + "\">\n" + values +
           "</props>";
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.qq_id)
      TestSupport::writeFile(profileFile("profiles.xml"),
                             std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Profiles NextID=\"3\" "
                                         "CurrentUser=\"pp\" NowPlaying=\"0\" >\n<Profile Name=\"pp\" ID=\"1\" />\n"
                                         "<Profile Name=\"qq\" ID=\"") +
                                 c.qq_id + "\" />\n</Profiles>");
    TestSupport::writeFile(profileFile("00000001.xml"), file("qq", "<p n=\"score\" v=\"5\" t=\"Int\" />\n"));
    TestSupport::writeFile(profileFile("00000001.xml.backup"), file("pp", "<p n=\"stars\" v=\"17\" t=\"Int\" />\n"));
    TestSupport::writeFile(profileFile("00000002.xml"), file("qq", "<p n=\"score\" v=\"5\" t=\"Int\" />\n"));
    rerun();
    if (c.qq_first) {
      cProfile qq("qq");
      EXPECT_EQ(intValue("score"), 5);
      setProperty<K::Int>("score", 6);
      EXPECT_TRUE(qq.save());
    }
    clearAllProperties();
    {
      cProfile pp("pp");
      EXPECT_EQ(pp.getProfileId(), "00000003");
      const auto stars = properties<K::Int>().find("stars");
      ASSERT_NE(stars, properties<K::Int>().end());
      EXPECT_EQ(stars->second, 17);
      EXPECT_EQ(properties<K::Int>().count("score"), 0u);
      EXPECT_NE(readProfileFile("00000003.xml").find("<p n=\"stars\" v=\"17\" t=\"Int\" />"), std::string::npos);
    }
    rerun();
    {
      cProfile pp("pp");
      EXPECT_EQ(pp.getProfileId(), "00000003");
      EXPECT_EQ(namesOf(pp), (std::list<String>{"pp", "qq"}));
    }
    startWith(constantsXml("<game profiles=\"profiles\"/>"));
    rerun();
  }
}

// pp's values live only in the backup of qq's file 00000001.xml, which both
// are listed with. Her first start may die at any of its file replaces, or
// meet her new file unwritable; then qq plays and saves. Her file is written
// before anything can replace that backup, so she keeps her 17 stars.
TEST_F(ProfileListTest, APlayerLeftOnlyInAnotherPlayersBackupKeepsHerValuesWhateverHerFirstStartMeets) {
  const auto qqPlays = [](Bool saves) {
    cProfile qq("qq");
    EXPECT_EQ(intValue("score"), 5);
    setProperty<K::Int>("score", 6);
    EXPECT_EQ(qq.save(), saves);
  };
  const auto expectHerStars = [this] {
    rerun();
    clearAllProperties();
    cProfile pp("pp");
    const auto stars = properties<K::Int>().find("stars");
    ASSERT_NE(stars, properties<K::Int>().end());
    EXPECT_EQ(stars->second, 17);
    EXPECT_EQ(properties<K::Int>().count("score"), 0u);
  };
  // The program dies at each replace of her first start in turn.
  for (Int call = 0;; ++call) {
    SCOPED_TRACE("dies at replace " + std::to_string(call));
    layPpLeftInQqsBackup();
    const cFailingFileManager& failing = rerunFailingAt(call);
    { cProfile pp("pp"); }
    const Bool died = failing.m_failed;
    rerun();
    qqPlays(true);
    expectHerStars();
    startWith(constantsXml("<game profiles=\"profiles\"/>"));
    if (!died) break;
  }
  {
    // The list is still written, naming her under her new ID; qq's file,
    // whose backup holds her values, waits for hers.
    SCOPED_TRACE("her new file cannot be written");
    layPpLeftInQqsBackup();
    rerun();
    TestSupport::blockSave(profileFile("00000002.xml"));
    { cProfile pp("pp"); }
    const std::string qq_file = readProfileFile("00000001.xml");
    const std::string her_values = readProfileFile("00000001.xml.backup");
    qqPlays(false);
    EXPECT_NE(readProfileFile("profiles.xml").find("<Profile Name=\"pp\" ID=\"2\" />"), std::string::npos);
    EXPECT_EQ(readProfileFile("00000001.xml"), qq_file);
    EXPECT_EQ(readProfileFile("00000001.xml.backup"), her_values);
    rerun();
    TestSupport::unblockSave(profileFile("00000002.xml"));
    expectHerStars();
  }
}

// pp's values live only in the backup of qq's file, and her new file cannot
// be written; then qq is deleted. The list is written without qq and qq's
// own file goes, but the backup that holds pp's values waits: once pp's file
// is written it goes too, and a program ended first finds pp's values in it.
TEST_F(ProfileListTest, ADeletionWaitsForAFileThatHoldsAnotherPlayersOnlyValues) {
  for (const Bool ends_first : {false, true}) {
    SCOPED_TRACE(ends_first ? "the program ends first" : "her file is written later in the run");
    startWith(constantsXml("<game profiles=\"profiles\"/>"));
    layPpLeftInQqsBackup();
    rerun();
    TestSupport::blockSave(profileFile("00000002.xml"));
    {
      cProfile pp("pp");
      EXPECT_EQ(pp.getProfileId(), "00000002");
      pp.deleteProfile("qq");
    }
    EXPECT_EQ(readProfileFile("profiles.xml").find("qq"), std::string::npos);
    EXPECT_FALSE(hasProfileFile("00000001.xml"));
    EXPECT_TRUE(hasProfileFile("00000001.xml.backup")) << "her values wait";
    TestSupport::unblockSave(profileFile("00000002.xml"));
    if (ends_first) {
      rerun();
    } else {
      cProfile pp("pp");
      EXPECT_NE(readProfileFile("00000002.xml").find("<p n=\"stars\" v=\"17\" t=\"Int\" />"), std::string::npos);
      EXPECT_FALSE(hasProfileFile("00000001.xml.backup")) << "the deletion is done";
    }
    clearAllProperties();
    cProfile pp("pp");
    EXPECT_EQ(intValue("stars"), 17);
    EXPECT_EQ(namesOf(pp), (std::list<String>{"pp"}));
  }
}

// A listed player whose own files are lost, or name another player, is
// found in a file that names her: the backup of another player's file, or a
// file of her own that the list does not give her.
TEST_F(ProfileListTest, APlayerWhoseOwnFilesAreLostIsFoundInAnotherFileThatNamesHer) {
  const struct {
    const char* what;
    const char* file;
    Bool her_file_names_qq;
    const char* own_id;
  } cases[] = {
      {"her files lost, the backup of qq's file", "00000001.xml.backup", false, "00000004"},
      {"her files lost, an unlisted file of hers", "00000005.xml", false, "00000005"},
      {"her file names qq, an unlisted file of hers", "00000005.xml", true, "00000005"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestSupport::writeFile(profileFile("profiles.xml"),
                           "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Profiles NextID=\"4\" CurrentUser=\"pp\" "
                           "NowPlaying=\"0\" >\n<Profile Name=\"pp\" ID=\"3\" />\n<Profile Name=\"qq\" ID=\"1\" />\n"
                           "</Profiles>");
    TestSupport::writeFile(profileFile("00000001.xml"), propsFile("qq", "<p n=\"score\" v=\"5\" t=\"Int\" />\n"));
    TestSupport::writeFile(profileFile(c.file), propsFile("pp", "<p n=\"stars\" v=\"17\" t=\"Int\" />\n"));
    if (c.her_file_names_qq)
      TestSupport::writeFile(profileFile("00000003.xml"), propsFile("qq", "<p n=\"score\" v=\"5\" t=\"Int\" />\n"));
    rerun();
    {
      cProfile pp("pp");
      EXPECT_EQ(pp.getProfileId(), c.own_id);
      EXPECT_EQ(intValue("stars"), 17);
    }
    {
      cProfile qq("qq");
      setProperty<K::Int>("score", 6);
    }
    clearAllProperties();
    rerun();
    {
      cProfile pp("pp");
      EXPECT_EQ(pp.getProfileId(), c.own_id);
      EXPECT_EQ(intValue("stars"), 17);
    }
    startWith(constantsXml("<game profiles=\"profiles\"/>"));
  }
}

// A damaged NextID at the top of the IDs: every new player still gets an
// ID of her own, and keeps her values.
TEST_F(ProfileListTest, NewPlayersGetDistinctIdsWhateverNextIdSays) {
  for (const char* next_id : {"4294967294", "4294967295"}) {
    SCOPED_TRACE(next_id);
    { cProfile anna("anna"); }
    editList("NextID=\"2\"", std::string("NextID=\"") + next_id + "\"");
    rerun();
    const std::vector<std::string> names = {"bea", "cleo", "dana"};
    for (std::size_t i = 0; i < names.size(); ++i) {
      cProfile player(names[i].c_str());
      setProperty<K::Int>("stars", static_cast<Int>(i) + 10);
    }
    rerun();
    std::set<String> ids;
    for (std::size_t i = 0; i < names.size(); ++i) {
      clearAllProperties();
      cProfile player(names[i].c_str());
      ids.insert(player.getProfileId());
      EXPECT_EQ(intValue("stars"), static_cast<Int>(i) + 10) << names[i];
      EXPECT_EQ(namesOf(player), (std::list<String>{"anna", "bea", "cleo", "dana"}));
    }
    EXPECT_EQ(ids.size(), names.size());
    EXPECT_EQ(ids.count("00000001"), 0u);
    startWith(constantsXml("<game profiles=\"profiles\"/>"));
  }
}

// Only the names the store gives its files are players' files: "001.xml"
// beside "00000001.xml" must not give a second player ID 1.
TEST_F(ProfileListTest, AFileNamedOtherwiseThanTheStoreNamesFilesIsNoPlayersFile) {
  TestSupport::writeFile(profileFile("00000001.xml"), propsFile("pp", "<p n=\"stars\" v=\"17\" t=\"Int\" />\n"));
  TestSupport::writeFile(profileFile("001.xml"), propsFile("qq", "<p n=\"score\" v=\"5\" t=\"Int\" />\n"));
  rerun();
  cProfile zz("zz");
  EXPECT_EQ(namesOf(zz), (std::list<String>{"pp", "zz"}));
  const std::string list = readProfileFile("profiles.xml");
  EXPECT_EQ(list.find("ID=\"1\""), list.rfind("ID=\"1\"")) << list;
}

// A list lost with its backup, where each player's values lie only in the
// backup of a file that names another: the folder is read once for them
// all, so twice the players cost about twice the file opens, not four times.
TEST_F(ProfileListTest, ARebuiltListReadsTheFolderOnceForAllItsPlayers) {
  const auto opens = [this](int players) {
    startWith(constantsXml("<game profiles=\"profiles\"/>"));
    for (int i = 1; i <= players; ++i) {
      const std::string id = cProfile::formatProfileId(static_cast<ULong>(i));
      const std::string owner = "owner" + std::to_string(i);
      const std::string mover = "mover" + std::to_string(i);
      TestSupport::writeFile(profileFile(id + ".xml"), propsFile(owner.c_str(), ""));
      TestSupport::writeFile(profileFile(id + ".xml.backup"),
                             propsFile(mover.c_str(), "<p n=\"stars\" v=\"17\" t=\"Int\" />\n"));
    }
    cFailingFileManager& files = rerunFailingAt(-1);
    cProfile nobody("");
    EXPECT_EQ(nobody.getProfileCount(), 2u * static_cast<UInt>(players));
    return files.m_opens;
  };
  const Int few = opens(20);
  const Int many = opens(40);
  EXPECT_LT(many, 3 * few) << few << " opens for 20 players, " << many << " for 40";
}

// Players found only in their files (700 beside a list naming pp, or with
// the list lost) are taken into the list up to a bound, so that the list
// written names few enough players to be read again: each name is 250
// double quotes and a number, which the list writes as "&quot;" (1.07 MB
// for them all). The files left out are logged once and stay as they are;
// the next run reads the list, saves, and tells nothing.
TEST_F(ProfileListTest, PlayersFoundOnlyInFilesAreTakenInSoThatTheListWrittenReadsBack) {
  const struct {
    const char* what;
    Bool listed;  // a list names pp
  } cases[] = {{"beside a list", true}, {"the list lost", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    startWith(constantsXml("<game profiles=\"profiles\"/>"));
    if (c.listed) {
      TestSupport::writeFile(profileFile("profiles.xml"),
                             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Profiles NextID=\"2\" CurrentUser=\"pp\" "
                             "NowPlaying=\"0\" >\n<Profile Name=\"pp\" ID=\"1\" />\n</Profiles>");
    }
    TestSupport::writeFile(profileFile("00000001.xml"), propsFile("pp", "<p n=\"stars\" v=\"17\" t=\"Int\" />\n"));
    std::string quotes;
    for (int i = 0; i < 250; ++i) quotes += "&quot;";
    for (ULong id = 2; id <= 701; ++id)
      TestSupport::writeFile(profileFile(cProfile::formatProfileId(id) + ".xml"),
                             propsFile((quotes + std::to_string(id)).c_str(), ""));
    rerun();
    std::list<String> players;
    ::testing::internal::CaptureStderr();
    {
      cProfile pp("pp");
      players = namesOf(pp);
      EXPECT_LE(players.size(), 512u);
      EXPECT_EQ(intValue("stars"), 17);
      setProperty<K::Int>("stars", 18);
      EXPECT_TRUE(pp.save());
    }
    const std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(countLines(logged,
                         "(WW) Profile list 'profiles/profiles.xml' takes in at most 496 players found only "
                         "in files: 205 more files are left as they are."),
              1)
        << logged.substr(0, 2000);
    EXPECT_TRUE(hasProfileFile("00000701.xml"));
    EXPECT_LT(readProfileFile("profiles.xml").size(), 1u << 20);

    rerun();
    clearAllProperties();
    TestSupport::cBoxCapture boxes;
    {
      cProfile pp("pp");
      EXPECT_EQ(namesOf(pp), players);
      EXPECT_EQ(intValue("stars"), 18);
      EXPECT_TRUE(pp.save());
    }
    EXPECT_TRUE(boxes.boxes().empty());
  }
}
