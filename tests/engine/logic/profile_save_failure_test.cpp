// A save that fails (a full disk, a folder made read-only while playing)
// ends nothing: it throws nothing, is logged naming the file, is told to
// the player once until a save succeeds again, leaves the files on disk
// whole, and the next save that succeeds writes everything it held.
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "box_capture.h"
#include "budget_limit.h"
#include "files/save_error.h"
#include "profile_fixture.h"
#include "xml/xml.h"

using namespace Engine;
using K = ePropertyType;

namespace {

using Files = std::vector<const char*>;

// Every file a save of anna writes, as when the disk is full.
const Files kAllFiles = {"profiles.xml", "profiles.xml.backup", "00000001.xml", "00000001.xml.backup"};

// A line of a box, in bytes of its text: the box is as wide as its widest
// line, and at the box font's 7 pixels a letter this fits the 1024-pixel
// game window with room to spare.
const std::size_t kBoxLineBytes = 96;

std::size_t widestLine(const std::string& text) {
  std::size_t widest = 0;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    widest = std::max(widest, end - start);
    start = end + 1;
  }
  return widest;
}

int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

class ProfileSaveFailureTest : public ProfileFixture {
 protected:
  void block(const Files& files) {
    for (const char* file : files) TestSupport::blockSave(profileFile(file));
  }
  void unblock(const Files& files) {
    for (const char* file : files) TestSupport::unblockSave(profileFile(file));
  }

  // anna (ID 1) with the score, bob (ID 2), then a new run.
  void annaAndBob(Int score) {
    {
      cProfile anna("anna");
      setProperty<K::Int>("score", score);
    }
    { cProfile bob("bob"); }
    rerun();
  }

  // The score as the next run finds it.
  Int storedScore() {
    rerun();
    cProfile anna("anna");
    const auto score = properties<K::Int>().find("score");
    return score == properties<K::Int>().end() ? -1 : score->second;
  }

  // The value as the next run finds it, -1 for none.
  Int storedScoreOf(const char* player, const String& name) {
    rerun();
    clearAllProperties();
    cProfile profile(player);
    return intValue(name);
  }

  TestSupport::cBoxCapture m_boxes;
};

TEST_F(ProfileSaveFailureTest, AFailedSaveEndsNothingAndTheNextSaveWritesEverything) {
  ASSERT_TRUE(kLogToStderr);
  {
    cProfile anna("anna");
    setProperty<K::Int>("score", 1);
    ASSERT_TRUE(anna.save());
    const std::string list = readProfileFile("profiles.xml");
    const std::string file = readProfileFile("00000001.xml");

    block(kAllFiles);
    ::testing::internal::CaptureStderr();
    setProperty<K::Int>("score", 2);
    EXPECT_FALSE(anna.save());
    setProperty<K::Int>("won", 1);
    EXPECT_FALSE(anna.save());
    const std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(count(logged, "(EE) Profile not saved: Can't write file \"" + profileFile("profiles.xml") + "\"."), 2)
        << logged;
    ASSERT_EQ(m_boxes.boxes().size(), 1u) << "told once";
    // The list on disk names her as this one would: her own file is what
    // is not saved.
    const std::string told = m_boxes.boxes()[0].text;
    EXPECT_NE(told.find("\"profiles/00000001.xml\""), std::string::npos) << told;
    EXPECT_LE(widestLine(told), kBoxLineBytes) << told;
    EXPECT_EQ(readProfileFile("profiles.xml"), list);
    EXPECT_EQ(readProfileFile("00000001.xml"), file);

    unblock(kAllFiles);
    EXPECT_TRUE(anna.save());
    EXPECT_NE(readProfileFile("00000001.xml").find("<p n=\"won\" v=\"1\" t=\"Int\" />"), std::string::npos);

    // Told again once saving has worked in between.
    block(kAllFiles);
    setProperty<K::Int>("won", 2);
    EXPECT_FALSE(anna.save());
    EXPECT_EQ(m_boxes.boxes().size(), 2u);
    unblock(kAllFiles);
  }
  EXPECT_EQ(storedScore(), 2);
}

// One file that cannot be saved (a folder at its temporary's name, as at
// pp's "profiles/.00000001.xml.tmp") keeps no other from being written:
// while pp plays and then a new player rr is made, rr's file and the list
// are saved as they can be, so that the next start finds rr with her
// score. A backup that cannot be copied keeps not even its own file from
// being written. The player is told once, with the remedy that fits the
// cause: what lies in the way, named.
TEST_F(ProfileSaveFailureTest, OneFileThatCannotBeSavedKeepsNoOtherFromBeingWritten) {
  const struct {
    const char* what;
    const char* blocked;
    Bool rr_saved;  // the list and her file written
    Int pp_stars;   // as the next start finds them
    Int rr_score;   // -1: none
    Bool unsaved;   // progress is left unsaved
  } cases[] = {
      {"pp's file", "00000001.xml", true, 1, 5, true},
      {"pp's backup", "00000001.xml.backup", true, 2, 5, false},
      {"the list", "profiles.xml", false, 2, 5, true},
      {"the list's backup", "profiles.xml.backup", true, 2, 5, false},
      {"rr's file", "00000002.xml", false, 2, -1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    startWith(constantsXml("<game profiles=\"profiles\"/>"));
    rerun();
    {
      cProfile pp("pp");
      setProperty<K::Int>("stars", 1);
    }
    rerun();
    const std::size_t told = m_boxes.boxes().size();
    block({c.blocked});
    {
      cProfile pp("pp");
      setProperty<K::Int>("stars", 2);
      pp.save();
    }
    {
      cProfile rr("rr");
      EXPECT_EQ(rr.getProfileId(), "00000002");
      setProperty<K::Int>("score", 5);
      EXPECT_EQ(rr.save(), c.rr_saved);
      EXPECT_EQ(cProfile::hasUnsavedProgress(), c.unsaved);
    }
    ASSERT_EQ(m_boxes.boxes().size(), told + 1) << "told once";
    const std::string text = m_boxes.boxes()[told].text;
    EXPECT_NE(text.find("Something other than a file lies at 'profiles/." + std::string(c.blocked) + ".tmp'."),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("free disk space"), std::string::npos) << text;
    EXPECT_LE(widestLine(text), kBoxLineBytes) << text;
    unblock({c.blocked});

    rerun();
    clearAllProperties();
    {
      cProfile rr("rr");
      EXPECT_EQ(rr.getProfileId(), "00000002");
      EXPECT_EQ(namesOf(rr), (std::list<String>{"pp", "rr"}));
      EXPECT_EQ(intValue("score"), c.rr_score);
    }
    clearAllProperties();
    cProfile pp("pp");
    EXPECT_EQ(intValue("stars"), c.pp_stars);
  }
}

// The box gives the remedy that fits what kept the file from being saved:
// a full disk, a folder the game may not write in (its mode, another
// owner), something in the way, or a cause the system did not tell. The
// last save, as the game ends, has no later one to store it: the box says
// that the game ends without it, and no remedy. The game's folder removed
// while it runs (the game still holds it, and nothing written there can be
// found again) has no remedy either: the box says so, not that a later
// save stores everything.
TEST_F(ProfileSaveFailureTest, TheBoxGivesTheRemedyThatFitsTheCause) {
  const char* const remedies[] = {"free disk space", "check its owner and permissions", "once it is removed",
                                  "Once the file can be written again"};
  const char* const kRemoved =
      "The game's folder was removed while the game ran:\nthis run's progress cannot be saved.";
  const struct {
    const char* what;
    eSaveFault fault;
    bool removed;        // the writable folder removed
    const char* cause;   // said unless the game ends; null: none
    const char* remedy;  // null: none of the remedies
  } cases[] = {
      {"a full disk", eSaveFault::NoSpace, false, "The disk is full.", "free disk space"},
      {"a folder the game may not write in", eSaveFault::NotPermitted, false, "The game may not write there.",
       "check its owner and permissions"},
      {"something in the way", eSaveFault::Blocked, false, "Something other than a file lies at",
       "once it is removed"},
      {"a cause not told", eSaveFault::Other, false, nullptr, "Once the file can be written again"},
      {"the game's folder removed", eSaveFault::Other, true, nullptr, nullptr},
  };
  for (const bool ending : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (ending ? ", as the game ends" : ""));
      startWith(constantsXml("<game profiles=\"profiles\"/>"));
      { cProfile pp("pp"); }
      const std::size_t told = m_boxes.boxes().size();
      cFailingFileManager& files = rerunFailingAt(-1);
      if (c.fault == eSaveFault::Blocked)
        block({"00000001.xml"});
      else if (!c.removed)
        files.m_save_faults["profiles/00000001.xml"] = c.fault;
      const auto removeFolder = [&] {
        if (c.removed) std::filesystem::remove_all(m_writable);
      };
      if (ending) {
        cProfile::endRun();
        cProfile pp("pp");
        setProperty<K::Int>("stars", 1);
        removeFolder();
      } else {
        cProfile pp("pp");
        setProperty<K::Int>("stars", 1);
        removeFolder();
        EXPECT_FALSE(pp.save());
      }
      if (!c.removed) unblock({"00000001.xml"});
      ASSERT_EQ(m_boxes.boxes().size(), told + 1);
      const std::string text = m_boxes.boxes()[told].text;
      EXPECT_EQ(text.rfind("Your progress cannot be saved: Can't write file \"profiles/", 0), 0u) << text;
      if (!c.removed) {
        EXPECT_NE(text.find("Can't write file \"profiles/00000001.xml\"."), std::string::npos) << text;
      }
      if (c.cause) {
        EXPECT_EQ(text.find(c.cause) != std::string::npos, !ending) << text;
      }
      EXPECT_EQ(text.find(kRemoved) != std::string::npos, c.removed) << text;
      EXPECT_EQ(text.find("The game goes on") != std::string::npos, !ending && !c.removed) << text;
      EXPECT_EQ(text.find("The game ends: what was played since the last save is lost.") != std::string::npos,
                ending && !c.removed)
          << text;
      for (const char* remedy : remedies)
        EXPECT_EQ(text.find(remedy) != std::string::npos, !ending && c.remedy && std::string(c.remedy) == remedy)
            << text;
      EXPECT_LE(widestLine(text), kBoxLineBytes) << text;
      rerun();
    }
  }
}

// Only a backup's copy fails (a disk that fills as the game ends, or
// something in its way): the file itself is still saved, the backup keeping
// its earlier copy, and the box says what was not saved, not that the
// progress is lost. Nothing is left unsaved for the exit question, and the
// player is told once while it keeps failing.
TEST_F(ProfileSaveFailureTest, ABackupThatCannotBeCopiedKeepsNoProgressFromBeingSaved) {
  ASSERT_TRUE(kLogToStderr);
  const char* const backups[] = {"00000001.xml.backup", "profiles.xml.backup"};
  for (const bool ending : {false, true}) {
    for (const char* backup : backups) {
      SCOPED_TRACE(std::string(backup) + (ending ? ", as the game ends" : ""));
      startWith(constantsXml("<game profiles=\"profiles\"/>"));
      for (Int score : {1, 2}) {
        {
          cProfile pp("pp");
          setProperty<K::Int>("score", score);
        }
        rerun();
      }
      const std::string kept = readProfileFile(backup);
      const std::size_t told = m_boxes.boxes().size();
      cFailingFileManager& files = rerunFailingAt(-1);
      files.m_save_faults[std::string("profiles/") + backup] = eSaveFault::NoSpace;
      ::testing::internal::CaptureStderr();
      if (ending) {
        cProfile::endRun();
        cProfile pp("pp");
        setProperty<K::Int>("score", 3);
      } else {
        cProfile pp("pp");
        setProperty<K::Int>("score", 3);
        EXPECT_TRUE(pp.save());
        EXPECT_TRUE(pp.save());
        EXPECT_FALSE(cProfile::hasUnsavedProgress());
      }
      const std::string logged = ::testing::internal::GetCapturedStderr();
      EXPECT_NE(logged.find("(EE) Profile backup not saved: Can't write file \"" + profileFile(backup) + "\"."),
                std::string::npos)
          << logged;
      EXPECT_EQ(logged.find("(EE) Profile not saved"), std::string::npos) << logged;
      ASSERT_EQ(m_boxes.boxes().size(), told + 1) << "told once";
      const auto& box = m_boxes.boxes()[told];
      EXPECT_EQ(box.title, "Backup not saved");
      EXPECT_EQ(box.text.rfind("A backup copy cannot be saved: Can't write file \"profiles/" + std::string(backup) +
                                   "\".\nYour progress itself is saved.",
                               0),
                0u)
          << box.text;
      EXPECT_EQ(box.text.find("Your progress cannot be saved"), std::string::npos) << box.text;
      EXPECT_EQ(box.text.find("lost"), std::string::npos) << box.text;
      EXPECT_EQ(box.text.find("free disk space") != std::string::npos, !ending) << box.text;
      EXPECT_EQ(box.text.find("The game ends") != std::string::npos, ending) << box.text;
      EXPECT_LE(widestLine(box.text), kBoxLineBytes) << box.text;
      EXPECT_EQ(readProfileFile(backup), kept) << "the backup keeps its earlier copy";
      EXPECT_EQ(storedScoreOf("pp", "score"), 3);
    }
  }
}

// A player's file read just within its bound, to which the run adds values,
// can be saved by no later save: the box says that the file is too large,
// not that its next save stores everything, and what the player can do,
// which works: a new player is saved as ever.
TEST_F(ProfileSaveFailureTest, AFileTooLargeForAnySaveSaysSoAndWhatThePlayerCanDo) {
  ASSERT_TRUE(kLogToStderr);
  for (const bool ending : {false, true}) {
    SCOPED_TRACE(ending ? "as the game ends" : "while the game goes on");
    startWith(constantsXml("<game profiles=\"profiles\"/>"));
    { cProfile pp("pp"); }
    // Her values as a save writes them come within a value line of the
    // bound: `lines` values of 200 bytes each.
    const auto padded = [](std::size_t lines) {
      std::string values;
      for (std::size_t i = 0; i < lines; ++i) {
        const std::string digits = std::to_string(10000 + i);
        values += "<p n=\"pad" + digits + "\" v=\"" + std::string(200, 'x') + "\" t=\"String\" />\n";
      }
      return propsFile("pp", values.c_str());
    };
    const auto writtenWith = [&](std::size_t lines) {
      TestSupport::writeFile(profileFile("00000001.xml"), padded(lines));
      rerun();
      clearAllProperties();
      cProfile pp("pp");
      return cProfile::buildPropertiesText("pp").size();
    };
    const std::size_t ten = writtenWith(10);
    const std::size_t line = writtenWith(11) - ten;
    const std::size_t lines = 10 + ((1u << 20) - ten) / line;
    ASSERT_LE(writtenWith(lines), 1u << 20);
    ASSERT_GT(writtenWith(lines) + line, 1u << 20);
    rerun();
    clearAllProperties();
    const std::size_t told = m_boxes.boxes().size();
    ::testing::internal::CaptureStderr();
    if (ending) {
      cProfile::endRun();
      cProfile pp("pp");
      setProfileString("note", std::string(250, 'n'));
    } else {
      cProfile pp("pp");
      setProfileString("note", std::string(250, 'n'));
      EXPECT_FALSE(pp.save());
      EXPECT_FALSE(pp.save());
    }
    const std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("(EE) Profile not saved: 'profiles/00000001.xml' is not written: it would be "),
              std::string::npos)
        << logged;
    ASSERT_EQ(m_boxes.boxes().size(), told + 1) << "told once";
    const std::string text = m_boxes.boxes()[told].text;
    EXPECT_NE(text.find("Your progress cannot be saved: 'profiles/00000001.xml' would be too large."),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("Once the file can be written again"), std::string::npos) << text;
    EXPECT_EQ(text.find("a new player made in Players is saved as ever") != std::string::npos, !ending) << text;
    EXPECT_EQ(text.find("The game ends") != std::string::npos, ending) << text;
    EXPECT_LE(widestLine(text), kBoxLineBytes) << text;

    rerun();
    {
      cProfile qq("qq");
      setProperty<K::Int>("stars", 3);
      EXPECT_TRUE(qq.save()) << "a new player is saved";
    }
    EXPECT_EQ(storedScoreOf("qq", "stars"), 3);
  }
}

TEST_F(ProfileSaveFailureTest, WhicheverFileFailsTheNextSaveWritesIt) {
  const struct {
    const char* what;
    Files blocked;
    Bool saved;  // the save with it blocked stores the progress
  } cases[] = {
      // The list on disk names her as the one not written would.
      {"the list", {"profiles.xml"}, true},
      {"the list's backup", {"profiles.xml.backup"}, true},
      {"the player's file", {"00000001.xml"}, false},
      {"the player's backup", {"00000001.xml.backup"}, true},
  };
  Int score = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      cProfile anna("anna");
      ASSERT_TRUE(anna.save());
      block(c.blocked);
      setProperty<K::Int>("score", ++score);
      EXPECT_EQ(anna.save(), c.saved);
      unblock(c.blocked);
      EXPECT_TRUE(anna.save());
    }
    EXPECT_EQ(storedScore(), score);
    rerun();
  }
}

TEST_F(ProfileSaveFailureTest, APlayerMadeWhileTheListCannotBeWrittenIsWrittenByTheNextSave) {
  { cProfile anna("anna"); }
  rerun();
  block({"profiles.xml", "profiles.xml.backup"});
  {
    cProfile bob("bob");
    EXPECT_EQ(m_boxes.boxes().size(), 1u);
    setProperty<K::Int>("score", 5);
    unblock({"profiles.xml", "profiles.xml.backup"});
    EXPECT_TRUE(bob.save());
  }
  rerun();
  cProfile bob("bob");
  EXPECT_EQ(bob.getProfileId(), "00000002");
  EXPECT_EQ(properties<K::Int>().at("score"), 5);
}

// The list on disk still names the player: her files stay with it.
TEST_F(ProfileSaveFailureTest, ADeletionWhoseListCannotBeWrittenKeepsThePlayersFiles) {
  annaAndBob(7);
  block({"profiles.xml"});
  {
    cProfile bob("bob");
    bob.deleteProfile("anna");
  }
  unblock({"profiles.xml"});
  EXPECT_TRUE(hasProfileFile("00000001.xml"));
  rerun();
  cProfile anna("anna");
  EXPECT_EQ(namesOf(anna), (std::list<String>{"anna", "bob"}));
  EXPECT_EQ(properties<K::Int>().at("score"), 7);
}

// Another player chosen while saves fail: the player left keeps her values
// for the run. Choosing her again finds them, a player made meanwhile stays
// listed, and the next save that succeeds, whoever's it is, writes them all.
TEST_F(ProfileSaveFailureTest, PlayersLeftWhileSavesFailKeepTheirValuesUntilTheNextSaveWritesThem) {
  annaAndBob(1);
  const Files full = {"profiles.xml", "profiles.xml.backup", "00000001.xml", "00000001.xml.backup",
                      "00000002.xml", "00000002.xml.backup", "00000003.xml", "00000003.xml.backup"};
  block(full);
  {
    cProfile anna("anna");
    setProperty<K::Int>("score", 2);
    EXPECT_FALSE(anna.save());
  }
  EXPECT_TRUE(cProfile::hasUnsavedProgress());
  {
    cProfile carol("carol");
    EXPECT_EQ(carol.getProfileId(), "00000003");
    setProperty<K::Int>("score", 30);
  }
  {
    cProfile bob("bob");
    EXPECT_EQ(properties<K::Int>().count("score"), 0u);
    EXPECT_EQ(namesOf(bob), (std::list<String>{"anna", "bob", "carol"}));
  }
  {
    cProfile anna("anna");
    EXPECT_EQ(properties<K::Int>().at("score"), 2);
  }
  {
    cProfile carol("carol");
    EXPECT_EQ(carol.getProfileId(), "00000003");
    EXPECT_EQ(properties<K::Int>().at("score"), 30);
  }
  unblock(full);
  {
    cProfile bob("bob");
    EXPECT_TRUE(bob.save());
    EXPECT_FALSE(cProfile::hasUnsavedProgress());
  }
  rerun();
  {
    cProfile carol("carol");
    EXPECT_EQ(namesOf(carol), (std::list<String>{"anna", "bob", "carol"}));
    EXPECT_EQ(properties<K::Int>().at("score"), 30);
  }
  EXPECT_EQ(storedScore(), 2);
}

// A save that failed while the player stays in play is unsaved progress
// until a save succeeds; a run without failures has none.
TEST_F(ProfileSaveFailureTest, UnsavedProgressLastsFromAFailedSaveToOneThatSucceeds) {
  cProfile anna("anna");
  EXPECT_FALSE(cProfile::hasUnsavedProgress());
  block(kAllFiles);
  EXPECT_FALSE(anna.save());
  EXPECT_TRUE(cProfile::hasUnsavedProgress());
  unblock(kAllFiles);
  EXPECT_TRUE(anna.save());
  EXPECT_FALSE(cProfile::hasUnsavedProgress());
}

// A deletion whose list cannot be written is kept for the run: every list
// read in it leaves the player out, her ID is not given again, and the
// next save that writes the list removes her files.
TEST_F(ProfileSaveFailureTest, ADeletionWhoseListCannotBeWrittenIsDoneByTheNextSaveThatSucceeds) {
  annaAndBob(7);
  const Files full = {"profiles.xml",        "profiles.xml.backup", "00000002.xml",
                      "00000002.xml.backup", "00000003.xml",        "00000003.xml.backup"};
  block(full);
  {
    cProfile bob("bob");
    bob.deleteProfile("anna");
  }
  EXPECT_TRUE(cProfile::hasUnsavedProgress());
  String current;
  cProfile::getCurrentUser(current, nullptr);
  EXPECT_EQ(current, "bob");
  {
    cProfile carol("carol");
    EXPECT_EQ(carol.getProfileId(), "00000003");
    EXPECT_EQ(namesOf(carol), (std::list<String>{"bob", "carol"}));
  }
  {
    cProfile anna("anna");
    EXPECT_EQ(anna.getProfileId(), "00000004") << "a new player of the same name";
    EXPECT_EQ(properties<K::Int>().count("score"), 0u);
    anna.deleteProfile("anna");
  }
  EXPECT_TRUE(hasProfileFile("00000001.xml"));

  unblock(full);
  {
    cProfile bob("bob");
    EXPECT_TRUE(bob.save());
  }
  EXPECT_FALSE(cProfile::hasUnsavedProgress());
  EXPECT_FALSE(hasProfileFile("00000001.xml"));
  EXPECT_FALSE(hasProfileFile("00000001.xml.backup"));
  EXPECT_EQ(readProfileFile("profiles.xml.backup").find("anna"), std::string::npos);
  rerun();
  cProfile bob("bob");
  EXPECT_EQ(namesOf(bob), (std::list<String>{"bob", "carol"}));
}

// A test that ends while saves still fail (a player made then kept for the
// run, the failure told) leaves nothing to the next test.
TEST_F(ProfileSaveFailureTest, ATestEndingWhileSavesFailLeavesNothingToTheNext) {
  { cProfile anna("anna"); }
  rerun();
  block({"profiles.xml", "profiles.xml.backup", "00000002.xml", "00000002.xml.backup"});
  { cProfile zed("zed"); }
  ASSERT_TRUE(cProfile::hasUnsavedProgress());
  ASSERT_EQ(m_boxes.boxes().size(), 1u);

  // The next test, on a fresh folder.
  TearDown();
  SetUp();
  EXPECT_FALSE(cProfile::hasUnsavedProgress());
  cProfile anna("anna");
  EXPECT_EQ(namesOf(anna), (std::list<String>{"anna"}));
  EXPECT_EQ(anna.getProfileId(), "00000001");
  block(kAllFiles);
  EXPECT_FALSE(anna.save());
  EXPECT_EQ(m_boxes.boxes().size(), 2u) << "its own failure is told";
  unblock(kAllFiles);
}

// A player whose values were found in another player's backup and then
// changed while saves fail keeps the changed values when the damaged list
// is read again: what the run kept is newer than any file.
TEST_F(ProfileSaveFailureTest, ValuesKeptInTheRunOutliveTheBackupTheyCameFrom) {
  const auto file = [](const char* name, const char* stars) {
    return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<props Name=\"") + name +
           "\">\n<p n=\"stars\" v=\"" + stars + "\" t=\"Int\" />\n</props>";
  };
  TestSupport::writeFile(profileFile("profiles.xml"),
                         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Profiles NextID=\"2\" CurrentUser=\"qq\" "
                         "NowPlaying=\"0\" >\n<Profile Name=\"pp\" ID=\"1\" />\n<Profile Name=\"qq\" ID=\"1\" />\n"
                         "</Profiles>");
  TestSupport::writeFile(profileFile("00000001.xml"), file("qq", "5"));
  TestSupport::writeFile(profileFile("00000001.xml.backup"), file("pp", "17"));
  rerun();
  block({"profiles.xml", "profiles.xml.backup", "00000001.xml", "00000001.xml.backup", "00000002.xml",
         "00000002.xml.backup"});
  {
    cProfile pp("pp");
    EXPECT_EQ(properties<K::Int>().at("stars"), 17);
    setProperty<K::Int>("stars", 20);
  }
  { cProfile qq("qq"); }
  cProfile pp("pp");
  EXPECT_EQ(properties<K::Int>().at("stars"), 20);
}

namespace {

// Name -> bytes of every file in the folder.
std::map<std::string, std::string> folderFiles(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.is_regular_file()) files[entry.path().filename().string()] = TestSupport::readFile(entry.path().string());
  return files;
}

// The files of player 1 in the folder.
std::map<std::string, std::string> herFiles(std::map<std::string, std::string> files) {
  for (auto at = files.begin(); at != files.end();)
    at = at->first.rfind("00000001.xml", 0) == 0 ? std::next(at) : files.erase(at);
  return files;
}

}  // namespace

// A file or folder of the store that exists but cannot be read, as an
// ordinary user meets one (mode 000, another owner, a folder of mode 0300,
// a folder that may not be searched, a folder in a file's place): no damage,
// but a failed load. The player is told once, in a box that fits the game's
// window and names the file from the writable folder on; her files on disk
// do not change, whatever she then plays and saves, and none appears (where
// the list cannot be read or the folder listed, no file at all changes); a
// new player's ID is none whose file is on disk where the folder can be
// searched. Once it can be read, she
// has her 17 stars.
TEST_F(ProfileSaveFailureTest, AFileOrFolderThatCannotBeReadIsToldAndNothingIsWrittenOverIt) {
  const struct {
    const char* what;
    const char* unopenable;
    const char* unlistable;
    const char* unsearchable;
    const char* file;  // her stars in her file (null: the file is broken)
    const char* backup;
    const char* player;
    const char* title;
    const char* told;
    Int loaded;  // her stars as she is chosen (-1: none)
    Bool whole;  // no file of the folder changes
  } cases[] = {
      {"her file cannot be opened", "profiles/00000001.xml", "", "", "17", nullptr, "pp", "Progress not loaded",
       "'profiles/00000001.xml' cannot be opened: check its owner and permissions.", -1, false},
      {"her file cannot be opened, her backup can", "profiles/00000001.xml", "", "", "17", "9", "pp",
       "Progress not loaded", "'profiles/00000001.xml' cannot be opened", -1, false},
      {"her file is broken, her backup cannot be opened", "profiles/00000001.xml.backup", "", "", nullptr, "17", "pp",
       "Progress not loaded", "'profiles/00000001.xml.backup' cannot be opened", -1, false},
      {"the list cannot be opened", "profiles/profiles.xml", "", "", "17", nullptr, "pp", "Player list not loaded",
       "'profiles/profiles.xml' cannot be opened: check its owner and permissions.\nThe players are read from other "
       "files, and nothing is saved in this run:\nprogress made in it is lost when the game ends.\nStart the game "
       "again once it opens, so that progress is kept.",
       17, true},
      {"a folder lies at the list", "", "", "", "17", nullptr, "pp", "Player list not loaded",
       "Something other than a file lies at 'profiles/profiles.xml'.", 17, true},
      {"the folder cannot be listed: a new player", "", "profiles/", "", "17", nullptr, "rr", "Progress not loaded",
       "The folder 'profiles/' cannot be opened", -1, true},
      {"the folder cannot be listed: her name", "", "profiles/", "", "17", nullptr, "pp", "Progress not loaded",
       "The folder 'profiles/' cannot be opened", -1, true},
      {"the folder cannot be searched (0600): a new player", "", "", "profiles/", "17", nullptr, "rr",
       "Progress not loaded", "The folder 'profiles/' cannot be opened", -1, true},
      {"the folder cannot be opened (0000, another owner's): a new player", "", "profiles/", "profiles/", "17", nullptr,
       "rr", "Progress not loaded", "The folder 'profiles/' cannot be opened", -1, true},
  };
  const auto starsFile = [](const char* stars) {
    return propsFile("pp", (std::string("<p n=\"stars\" v=\"") + stars + "\" t=\"Int\" />\n").c_str());
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    startWith(constantsXml("<game profiles=\"profiles\"/>"));
    TestSupport::writeFile(profileFile("profiles.xml"),
                           "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Profiles NextID=\"3\" CurrentUser=\"pp\" "
                           "NowPlaying=\"0\" >\n<Profile Name=\"pp\" ID=\"1\" />\n<Profile Name=\"qq\" ID=\"2\" />\n"
                           "</Profiles>");
    if (std::string(c.what) == "a folder lies at the list") {
      std::filesystem::remove(profileFile("profiles.xml"));
      std::filesystem::create_directory(profileFile("profiles.xml"));
    }
    TestSupport::writeFile(profileFile("00000001.xml"), c.file ? starsFile(c.file) : "<props Name=");
    if (c.backup) TestSupport::writeFile(profileFile("00000001.xml.backup"), starsFile(c.backup));
    TestSupport::writeFile(profileFile("00000002.xml"), propsFile("qq", "<p n=\"score\" v=\"5\" t=\"Int\" />\n"));
    const std::map<std::string, std::string> before = folderFiles(profileFile(""));
    const std::size_t told = m_boxes.boxes().size();

    cFailingFileManager& files = rerunFailingAt(-1);
    if (*c.unopenable) files.m_unopenable.insert(c.unopenable);
    files.m_unlistable = c.unlistable;
    files.m_unsearchable = c.unsearchable;
    {
      cProfile player(c.player);
      // Where no name can be looked up, nothing is written: any ID serves.
      if (std::string(c.player) == "rr" && !*c.unsearchable) {
        EXPECT_NE(player.getProfileId(), "00000001");
        EXPECT_NE(player.getProfileId(), "00000002");
      }
      EXPECT_EQ(intValue("stars"), c.loaded);
      setProperty<K::Int>("stars", 0);
      EXPECT_FALSE(player.save()) << "Options opened and closed";
      EXPECT_TRUE(cProfile::hasUnsavedProgress());
    }
    EXPECT_EQ(m_boxes.boxes().size(), told + 1) << "told once";
    const TestSupport::cBoxCapture::Box box =
        m_boxes.boxes().size() > told ? m_boxes.boxes()[told] : TestSupport::cBoxCapture::Box();
    EXPECT_EQ(box.title, c.title);
    EXPECT_NE(box.text.find(c.told), std::string::npos) << box.text;
    EXPECT_LE(widestLine(box.text), kBoxLineBytes) << box.text;
    if (c.whole)
      EXPECT_EQ(folderFiles(profileFile("")), before);
    else
      EXPECT_EQ(herFiles(folderFiles(profileFile(""))), herFiles(before));

    rerun();
    clearAllProperties();
    cProfile pp("pp");
    EXPECT_EQ(intValue("stars"), 17);
    EXPECT_EQ(namesOf(pp), (std::list<String>{"pp", "qq"}));
  }
}

// The store's files are bounded by its own bounds and never charged to the
// budget of what the game holds: a budget too small for her file, or one
// already full, reads the list and her file all the same. Nothing is told
// or taken for damage, and her saves write back what the files held.
TEST_F(ProfileSaveFailureTest, ThePlayersFilesAreReadWhateverTheBudgetHolds) {
  const struct {
    const char* what;
    Bool full;  // the budget full, else just below her file's charge
  } cases[] = {
      {"the budget below her file's charge", false},
      {"the budget full", true},
  };
  ASSERT_TRUE(kLogToStderr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    startWith(constantsXml("<game profiles=\"profiles\"/>"));
    { cProfile qq("qq"); }
    for (Int run = 0; run < 3; ++run) {
      rerun();
      cProfile pp("pp");
      setProperty<K::Int>("stars", 17);
    }
    rerun();
    const std::map<std::string, std::string> before = folderFiles(profileFile(""));
    const std::size_t told = m_boxes.boxes().size();
    const cHoldBudget::Bytes held = cHoldBudget::instance().held();
    const TestSupport::BudgetLimit limit(
        c.full ? held : held + cXML::mostHeldFor(readProfileFile("00000001.xml").size()) - 1);
    clearAllProperties();
    ::testing::internal::CaptureStderr();
    {
      cProfile pp("pp");
      EXPECT_EQ(intValue("stars"), 17);
      EXPECT_EQ(namesOf(pp), (std::list<String>{"pp", "qq"}));
      EXPECT_TRUE(pp.save()) << "Options opened and closed";
    }
    const std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(m_boxes.boxes().size(), told) << "nothing told";
    EXPECT_FALSE(cProfile::hasUnsavedProgress());
    EXPECT_EQ(logged.find("damaged"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("corrupted"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("is not loaded"), std::string::npos) << logged;
    EXPECT_EQ(folderFiles(profileFile("")), before);
  }
}

// A file the game never wrote is a damaged one: larger than any the store
// writes (a player's file, her backup, the list, padded past a mebibyte),
// or below that but holding more than the store writes there (a player's
// file whose values, written again, pass a mebibyte: 700 texts of 255
// apostrophes, each written as "&apos;"; a list naming more players than a
// list may). Loading logs "(WW) Profile file has been corrupted, try to
// load backup" and reads the backup, told to nobody; no more of a file past
// a mebibyte is read than of the others. The next save writes a file the
// next run reads, and a damaged file never replaces a good backup.
TEST_F(ProfileSaveFailureTest, AFileTheGameNeverWroteIsDamagedAndItsBackupIsRead) {
  enum class Lay { padded, grows, crowded };
  const struct {
    const char* what;
    const char* file;
    Lay lay;
    Int loaded;      // her stars as she is chosen
    Int backup;      // the stars her backup holds after a save
    Bool corrupted;  // the store's warning on her file is logged
  } cases[] = {
      {"her file padded", "00000001.xml", Lay::padded, 16, 16, true},
      {"her file whose values grow when written", "00000001.xml", Lay::grows, 16, 16, true},
      {"her backup padded, her file reads", "00000001.xml.backup", Lay::padded, 17, 17, false},
      {"the list padded", "profiles.xml", Lay::padded, 17, 17, false},
      {"the list naming 513 players", "profiles.xml", Lay::crowded, 17, 17, false},
  };
  std::string grown;
  for (int i = 0; i < 700; ++i)
    grown += "<p n=\"text" + std::to_string(i) + "\" v=\"" + std::string(255, '\'') + "\" t=\"String\" />\n";
  std::string crowded = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Profiles NextID=\"600\" CurrentUser=\"pp\" >\n";
  for (int id = 1; id <= 513; ++id)
    crowded += "<Profile Name=\"" + (id == 1 ? std::string("pp") : "p" + std::to_string(id)) + "\" ID=\"" +
               std::to_string(id) + "\" />\n";
  crowded += "</Profiles>";
  const std::string padding = "<!--" + std::string(1 << 20, ' ') + "-->";
  ASSERT_TRUE(kLogToStderr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    startWith(constantsXml("<game profiles=\"profiles\"/>"));
    rerun();
    for (Int stars : {16, 17}) {
      cProfile pp("pp");
      setProperty<K::Int>("stars", stars);
    }
    std::string damaged;
    switch (c.lay) {
      case Lay::padded: damaged = readProfileFile(c.file) + padding; break;
      case Lay::grows:
        damaged = propsFile("pp", ("<p n=\"stars\" v=\"17\" t=\"Int\" />\n" + grown).c_str());
        ASSERT_LT(damaged.size(), 1u << 20);
        break;
      case Lay::crowded: damaged = crowded; break;
    }
    TestSupport::writeFile(profileFile(c.file), damaged);
    const std::size_t told = m_boxes.boxes().size();
    cFailingFileManager& files = rerunFailingAt(-1);
    ::testing::internal::CaptureStderr();
    {
      cProfile pp("pp");
      EXPECT_EQ(intValue("stars"), c.loaded);
      setProperty<K::Int>("stars", 18);
      EXPECT_TRUE(pp.save());
      EXPECT_NE(readProfileFile("00000001.xml.backup").find("<p n=\"stars\" v=\"" + std::to_string(c.backup) + "\""),
                std::string::npos);
    }
    const std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(count(logged, "(WW) Profile file has been corrupted, try to load backup"), c.corrupted ? 1 : 0) << logged;
    if (c.lay == Lay::padded) {
      EXPECT_LT(files.m_bytes_read, 1 << 20) << "read before it was refused";
    }
    EXPECT_EQ(m_boxes.boxes().size(), told) << "nothing told";
    EXPECT_FALSE(cProfile::hasUnsavedProgress());
    EXPECT_LT(TestSupport::readFile(profileFile(c.file)).size(), 1u << 20);

    rerun();
    clearAllProperties();
    ::testing::internal::CaptureStderr();
    {
      cProfile pp("pp");
      EXPECT_EQ(intValue("stars"), 18) << "the next run reads what the save wrote";
      EXPECT_EQ(namesOf(pp), (std::list<String>{"pp"}));
    }
    const std::string reread = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(reread.find("damaged"), std::string::npos) << reread;
    EXPECT_EQ(m_boxes.boxes().size(), told);
  }
}

// A save on a full disk says what it left unsaved, as the files on disk
// tell. Quitting after every save succeeded, the list's closing mark,
// which nothing reads, is all that is lost: the box says so and that the
// progress is saved. A file on disk that holds what its save would write
// lost nothing, and is only logged. Progress played since the last save is
// told as lost, naming its file.
TEST_F(ProfileSaveFailureTest, AFailedSaveSaysWhatItLeftUnsaved) {
  const std::string kMarkOnly =
      "The player list cannot be saved: Can't write file \"profiles/profiles.xml\".\n"
      "Only its mark that the game was closed is not saved: your progress is saved.\n"
      "The game ends; the list is left as it was.";
  const std::string kLost =
      "Your progress cannot be saved: Can't write file \"profiles/00000001.xml\".\n"
      "The game ends: what was played since the last save is lost.";
  const struct {
    const char* what;
    Files full;
    Bool ending;
    Bool played;        // stars won since the last save
    const char* title;  // null: nothing told
    const std::string* said;
    Int stored;  // the stars the next run finds
  } cases[] = {
      {"the list full as the game ends", {"profiles.xml"}, true, true, "Player list not saved", &kMarkOnly, 18},
      {"every file full as the game ends, nothing played", kAllFiles, true, false, "Player list not saved",
       &kMarkOnly, 17},
      {"every file full as the game ends, stars won", kAllFiles, true, true, "Progress not saved", &kLost, 17},
      {"every file full while playing, nothing played", kAllFiles, false, false, nullptr, nullptr, 17},
  };
  ASSERT_TRUE(kLogToStderr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    startWith(constantsXml("<game profiles=\"profiles\"/>"));
    {
      cProfile pp("pp");
      setProperty<K::Int>("stars", 17);
    }
    const std::size_t told = m_boxes.boxes().size();
    cFailingFileManager& files = rerunFailingAt(-1);
    {
      cProfile pp("pp");
      EXPECT_TRUE(pp.save());
      for (const char* file : c.full) files.m_save_faults[std::string("profiles/") + file] = eSaveFault::NoSpace;
      if (c.played) setProperty<K::Int>("stars", 18);
      if (c.ending) cProfile::endRun();
      if (!c.ending) {
        EXPECT_TRUE(pp.save());
        EXPECT_FALSE(cProfile::hasUnsavedProgress());
        files.m_save_faults.clear();
      }
    }
    if (!c.title) {
      EXPECT_EQ(m_boxes.boxes().size(), told) << "nothing told";
    } else {
      ASSERT_EQ(m_boxes.boxes().size(), told + 1) << "told once";
      EXPECT_EQ(m_boxes.boxes()[told].title, c.title);
      EXPECT_EQ(m_boxes.boxes()[told].text, *c.said);
      EXPECT_LE(widestLine(m_boxes.boxes()[told].text), kBoxLineBytes);
    }
    EXPECT_EQ(cProfile::hasUnsavedProgress(), c.said == &kLost);
    EXPECT_EQ(storedScoreOf("pp", "stars"), c.stored);
  }
}

// A damaged file whose values no backup gives (1.5 MiB with no backup, as
// pp's file of 1717 stars; broken beside a damaged backup) would be written
// over by her next save: it is kept aside byte for byte under a name no
// file has, she is told, and the run saves as any other. Where it cannot be
// kept aside (the folder no longer writable), nothing writes over it.
TEST_F(ProfileSaveFailureTest, ADamagedFileNoBackupHoldsIsKeptAsideAndTold) {
  const std::string kept_before = "an earlier run's damaged file";
  const struct {
    const char* what;
    Bool padded;          // past the bound, else broken XML
    const char* backup;   // null: none
    Bool taken;           // "00000001.xml.damaged" is taken
    Bool unrenamable;     // no file can be renamed
    const char* aside;    // where it is kept; null: at its name
  } cases[] = {
      {"1.5 MiB, no backup", true, nullptr, false, false, "00000001.xml.damaged"},
      {"broken, a damaged backup", false, "<props Name=\"pp\"><p n=", false, false, "00000001.xml.damaged"},
      {"1.5 MiB, the first name taken", true, nullptr, true, false, "00000001.xml.damaged.2"},
      {"1.5 MiB, the folder not writable", true, nullptr, false, true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    startWith(constantsXml("<game profiles=\"profiles\"/>"));
    {
      cProfile pp("pp");
      setProperty<K::Int>("stars", 1717);
    }
    std::string damaged = readProfileFile("00000001.xml");
    damaged = c.padded ? damaged + "<!--" + std::string(3 << 19, '*') + "-->" : damaged.substr(0, 20);
    TestSupport::writeFile(profileFile("00000001.xml"), damaged);
    std::remove(profileFile("00000001.xml.backup").c_str());
    if (c.backup) TestSupport::writeFile(profileFile("00000001.xml.backup"), c.backup);
    if (c.taken) TestSupport::writeFile(profileFile("00000001.xml.damaged"), kept_before);
    const std::size_t told = m_boxes.boxes().size();
    cFailingFileManager& files = rerunFailingAt(-1);
    files.m_unrenamable = c.unrenamable;
    clearAllProperties();
    {
      cProfile pp("pp");
      EXPECT_EQ(intValue("stars"), -1);
      setProperty<K::Int>("stars", 5);
      EXPECT_EQ(pp.save(), c.aside != nullptr);
    }
    ASSERT_EQ(m_boxes.boxes().size(), told + 1) << "told once";
    const auto& box = m_boxes.boxes()[told];
    EXPECT_EQ(box.title, "Progress not loaded");
    const std::string said = "'profiles/00000001.xml' is damaged, and no backup holds its progress.\n";
    EXPECT_EQ(box.text, c.aside ? said + "The game goes on without it and keeps it as 'profiles/" + c.aside + "'."
                                : said + "The game goes on without it and writes nothing over it.\n"
                                         "Start the game again once it is moved away.");
    EXPECT_LE(widestLine(box.text), kBoxLineBytes) << box.text;
    if (c.taken) {
      EXPECT_EQ(readProfileFile("00000001.xml.damaged"), kept_before);
    }
    if (!c.aside) {
      EXPECT_EQ(readProfileFile("00000001.xml"), damaged) << "nothing written over it";
      EXPECT_TRUE(cProfile::hasUnsavedProgress());
      continue;
    }
    EXPECT_TRUE(readProfileFile(c.aside) == damaged) << "kept byte for byte";
    EXPECT_FALSE(cProfile::hasUnsavedProgress());
    EXPECT_EQ(storedScoreOf("pp", "stars"), 5);
    EXPECT_EQ(m_boxes.boxes().size(), told + 1) << "the next run tells nothing";
    EXPECT_TRUE(readProfileFile(c.aside) == damaged);
  }
}

// A folder whose names can be read but not looked up (mode 0600), or not
// read either (0000, another owner's): the start's look for players tells
// the player at once, once, where it found none and offered New player
// without a word.
TEST_F(ProfileSaveFailureTest, AFolderThatCannotBeSearchedIsToldWhenThePlayersAreLookedFor) {
  for (const char* unlistable : {"", "profiles/"}) {
    SCOPED_TRACE(*unlistable ? "0000" : "0600");
    { cProfile pp("pp"); }
    const std::size_t told = m_boxes.boxes().size();
    cFailingFileManager& files = rerunFailingAt(-1);
    files.m_unlistable = unlistable;
    files.m_unsearchable = "profiles/";
    EXPECT_FALSE(cProfile::profilesFileExists());
    ASSERT_EQ(m_boxes.boxes().size(), told + 1);
    EXPECT_NE(m_boxes.boxes()[told].text.find("The folder 'profiles/' cannot be opened"), std::string::npos);
    { cProfile rr("rr"); }
    EXPECT_EQ(m_boxes.boxes().size(), told + 1) << "told once";
    rerun();
  }
}

// Her file read whole again later in the run (its mode mended, then she is
// chosen): her stars are hers, the progress counts as saved, and a later
// failure is told again as for any file.
TEST_F(ProfileSaveFailureTest, AFileReadWholeAgainIsSavedAndToldAsAnyOther) {
  {
    cProfile pp("pp");
    setProperty<K::Int>("stars", 17);
  }
  cFailingFileManager& files = rerunFailingAt(-1);
  files.m_unopenable.insert("profiles/00000001.xml");
  { cProfile pp("pp"); }
  ASSERT_EQ(m_boxes.boxes().size(), 1u);
  files.m_unopenable.clear();
  cProfile pp("pp");
  EXPECT_EQ(intValue("stars"), 17);
  EXPECT_TRUE(pp.save());
  EXPECT_FALSE(cProfile::hasUnsavedProgress());
  block(kAllFiles);
  setProperty<K::Int>("stars", 18);
  EXPECT_FALSE(pp.save());
  unblock(kAllFiles);
  ASSERT_EQ(m_boxes.boxes().size(), 2u) << "the failure is told";
  EXPECT_EQ(m_boxes.boxes()[1].title, "Progress not saved");
}

// A backup that cannot be read, beside a file that can (a backup of mode
// 000, a folder in its place): the store never read it, so it stays as it
// is; the files themselves are saved as ever, and nothing is told.
TEST_F(ProfileSaveFailureTest, ABackupThatCannotBeReadStaysAsItIsAndTheFileIsSaved) {
  for (const Bool folder : {false, true}) {
    SCOPED_TRACE(folder ? "folders in the backups' places" : "backups that cannot be opened");
    startWith(constantsXml("<game profiles=\"profiles\"/>"));
    for (Int stars : {16, 17}) {
      cProfile pp("pp");
      setProperty<K::Int>("stars", stars);
    }
    const Files backups = {"profiles.xml.backup", "00000001.xml.backup"};
    if (folder) {
      for (const char* backup : backups) {
        std::filesystem::remove(profileFile(backup));
        std::filesystem::create_directory(profileFile(backup));
      }
    }
    const std::map<std::string, std::string> before = folderFiles(profileFile(""));
    cFailingFileManager& files = rerunFailingAt(-1);
    for (const char* backup : backups) files.m_unopenable.insert(std::string("profiles/") + backup);
    const std::size_t told = m_boxes.boxes().size();
    {
      cProfile pp("pp");
      EXPECT_EQ(intValue("stars"), 17);
      setProperty<K::Int>("stars", 18);
      EXPECT_TRUE(pp.save());
    }
    EXPECT_EQ(m_boxes.boxes().size(), told);
    EXPECT_FALSE(cProfile::hasUnsavedProgress());
    const std::map<std::string, std::string> after = folderFiles(profileFile(""));
    for (const char* backup : backups) {
      EXPECT_EQ(after.count(backup), before.count(backup)) << backup;
      if (!folder) {
        EXPECT_EQ(after.at(backup), before.at(backup)) << backup;
      }
      EXPECT_EQ(std::filesystem::is_directory(profileFile(backup)), folder) << backup;
    }
    rerun();
    clearAllProperties();
    cProfile pp("pp");
    EXPECT_EQ(intValue("stars"), 18);
  }
}
