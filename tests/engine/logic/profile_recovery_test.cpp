// Saving progress must never lose it: interrupted saves, damaged files and
// killed processes always leave the last or the previous values loadable.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "box_capture.h"
#include "profile_fixture.h"

using namespace Engine;
using K = ePropertyType;

namespace {

// The progress values one save writes; "echo" tells a whole file from a mixed one.
void setProgress(Int counter) {
  setProperty<K::Int>("counter", counter);
  setProfileString("echo", "value " + std::to_string(counter));
  for (Int i = 0; i < 4; ++i) setProperty<K::Float>("pad" + std::to_string(i), counter + 0.5f);
}

// The log's lines, in order.
std::vector<std::string> recoveryLogLines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The loaded counter; -1 when the values are missing or mixed.
Int loadedCounter() {
  const auto counter = properties<K::Int>().find("counter");
  const auto echo = properties<K::String>().find("echo");
  if (counter == properties<K::Int>().end() || echo == properties<K::String>().end()) return -1;
  return echo->second == "value " + std::to_string(counter->second) ? counter->second : -1;
}

}  // namespace

class ProfileRecoveryTest : public ProfileFixture {
 protected:
  // Saves the values of counter 1, then of counter 2, in two runs; keeps the
  // files' texts.
  void saveTwoRuns() {
    {
      cProfile anna("anna");
      setProgress(1);
    }
    m_text1 = readProfileFile("00000001.xml");
    m_list = readProfileFile("profiles.xml");
    rerun();
    {
      cProfile anna("anna");
      setProgress(2);
    }
    m_text2 = readProfileFile("00000001.xml");
  }

  void putFiles(const std::string& main, const std::string& backup) {
    TestSupport::writeFile(profileFile("profiles.xml"), m_list);
    TestSupport::writeFile(profileFile("00000001.xml"), main);
    TestSupport::writeFile(profileFile("00000001.xml.backup"), backup);
  }

  Int reloadCounter() {
    rerun();
    cProfile anna("anna");
    return loadedCounter();
  }

  std::string m_text1;
  std::string m_text2;
  std::string m_list;
};

TEST_F(ProfileRecoveryTest, SaveKeepsThePreviousFileAsBackup) {
  cProfile anna("anna");
  setProgress(1);
  anna.save();
  EXPECT_FALSE(hasProfileFile("00000001.xml.backup"));
  setProgress(2);
  anna.save();
  EXPECT_NE(readProfileFile("00000001.xml").find("value 2"), std::string::npos);
  EXPECT_NE(readProfileFile("00000001.xml.backup").find("value 1"), std::string::npos);
}

TEST_F(ProfileRecoveryTest, EmptyOrTruncatedFileLoadsTheBackupAtEveryLength) {
  saveTwoRuns();
  for (std::size_t length = 0; length < m_text2.size(); ++length) {
    putFiles(m_text2.substr(0, length), m_text1);
    ASSERT_EQ(reloadCounter(), 1) << "length " << length;
  }
  putFiles(m_text2, m_text1);
  EXPECT_EQ(reloadCounter(), 2);
}

TEST_F(ProfileRecoveryTest, BrokenFileNeverReplacesTheGoodBackup) {
  saveTwoRuns();
  putFiles("<?xml version=\"1.0\"?>\n<props>\n<p n=", m_text1);
  rerun();
  {
    cProfile anna("anna");
    EXPECT_EQ(loadedCounter(), 1);
    setProgress(3);
    anna.save();
    EXPECT_EQ(readProfileFile("00000001.xml.backup"), m_text1);
  }
  EXPECT_EQ(reloadCounter(), 3);
}

// A player's file no save wrote, within the size the store reads but past
// what a document may hold (distinct names; one start tag that takes the
// parser past its memory), is a damaged one: the backup is read.
TEST_F(ProfileRecoveryTest, AFilePastADocumentsBoundLoadsTheBackup) {
  saveTwoRuns();
  std::string names, attributes = "<p";
  for (Int i = 0; i <= 4096; ++i) names += "<t" + std::to_string(i) + "/>";
  for (Int i = 0; i < 90000; ++i) attributes += " a" + std::to_string(i) + "=\"\"";
  attributes += "/>";
  for (const std::string& extra : {names, attributes}) {
    std::string damaged = m_text2;
    damaged.insert(damaged.rfind("</"), extra);
    ASSERT_LE(damaged.size(), std::size_t{1} << 20);
    putFiles(damaged, m_text1);
    EXPECT_EQ(reloadCounter(), 1);
  }
}

TEST_F(ProfileRecoveryTest, MissingFileAndBackupKeepTheMapsAsTheyAre) {
  saveTwoRuns();
  std::remove(profileFile("00000001.xml").c_str());
  std::remove(profileFile("00000001.xml.backup").c_str());
  rerun();
  setProperty<K::Int>("kept", 4);
  cProfile anna("anna");
  EXPECT_EQ(properties<K::Int>().at("kept"), 4);
  EXPECT_EQ(loadedCounter(), -1);
}

const std::string kLostFileWarning = "(WW) Profile file has been corrupted, try to load backup";

// A new player has no file yet. Beside a list, her first load finds none,
// as a lost file is found: the warning is logged once, and one line names
// her file, which she has not saved yet; in an empty folder nothing is
// logged. Her later loads read her file and log nothing.
TEST_F(ProfileRecoveryTest, ANewPlayerBesideAListIsWarnedAboutOnceAndOneLineSaysSheHasNothingToLoad) {
  ASSERT_TRUE(kLogToStderr);
  const struct {
    const char* name;
    Bool new_run;
    Bool beside_list;
    const char* file;
  } cases[] = {
      {"anna", false, false, "00000001.xml"},
      {"bob", false, true, "00000002.xml"},
      {"carl", true, true, "00000003.xml"},
      {"anna", false, false, "00000001.xml"},
      {"bob", true, false, "00000002.xml"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.new_run) rerun();
    ::testing::internal::CaptureStderr();
    { cProfile player(c.name); }
    const std::string logged = ::testing::internal::GetCapturedStderr();
    const int warned = c.beside_list ? 1 : 0;
    EXPECT_EQ(countLines(logged, kLostFileWarning), warned) << logged;
    EXPECT_EQ(countLines(logged, "(II) Profile file 'profiles/" + std::string(c.file) +
                                     "' is a new player's: there is nothing to load yet."),
              warned)
        << logged;
    int other_warnings = 0;
    for (std::size_t at = logged.find("(WW)"); at != std::string::npos; at = logged.find("(WW)", at + 1))
      ++other_warnings;
    EXPECT_EQ(other_warnings, warned) << logged;
    EXPECT_EQ(logged.find("(EE)"), std::string::npos) << logged;
    EXPECT_TRUE(hasProfileFile(c.file));
  }
}

// A listed player whose file is gone is warned about, and her backup read.
TEST_F(ProfileRecoveryTest, AListedPlayersLostFileIsWarnedAboutAndHerBackupRead) {
  saveTwoRuns();
  std::remove(profileFile("00000001.xml").c_str());
  rerun();
  ::testing::internal::CaptureStderr();
  cProfile anna("anna");
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(countLines(logged, kLostFileWarning), 1) << logged;
  EXPECT_EQ(countLines(logged, "(WW) Profile file 'profiles/00000001.xml' is missing or broken; its backup is tried."),
            1)
      << logged;
  EXPECT_EQ(loadedCounter(), 1);
}

// A damaged player's file is read once and its error logged once; the
// backup is said to be tried only when there is one, and an XML error after
// "its backup is tried" is the backup's own. A good backup is kept at the
// save; where none gave the values, the damaged file is kept aside.
TEST_F(ProfileRecoveryTest, ADamagedFileIsLoggedOnceAndItsBackupNamedOnlyWhereThereIsOne) {
  const struct {
    const char* what;
    const char* backup;  // null: none
    int counter;         // what the player finds
    int kept_aside;      // the damaged file is kept aside
  } cases[] = {
      {"no backup", nullptr, -1, 1},
      {"a good backup", "good", 1, 0},
      {"a damaged backup", "<props Name=\"anna\"><p n=", -1, 1},
  };
  ASSERT_TRUE(kLogToStderr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    startWith(constantsXml("<game profiles=\"profiles\"/>"));
    saveTwoRuns();
    putFiles("<props Name=\"anna\"><p n=\"counter\" v=", c.backup && std::string(c.backup) == "good" ? m_text1 : "");
    if (!c.backup) std::remove(profileFile("00000001.xml.backup").c_str());
    if (c.backup && std::string(c.backup) != "good") TestSupport::writeFile(profileFile("00000001.xml.backup"), c.backup);
    rerun();
    ::testing::internal::CaptureStderr();
    {
      cProfile anna("anna");
      EXPECT_EQ(loadedCounter(), c.counter);
    }
    const std::vector<std::string> lines = recoveryLogLines(::testing::internal::GetCapturedStderr());
    const auto about = [&lines](const std::string& part) {
      return std::count_if(lines.begin(), lines.end(),
                           [&part](const std::string& line) { return line.find(part) != std::string::npos; });
    };
    const std::string file = "'profiles/00000001.xml'";
    const std::string backup = "'profiles/00000001.xml.backup'";
    EXPECT_EQ(about("(EE) Profile file " + file), 1) << "read once";
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                              const std::string end = "filename: profiles/00000001.xml.";
                              return line.rfind("(EE) XML error", 0) == 0 && line.size() >= end.size() &&
                                     line.compare(line.size() - end.size(), end.size(), end) == 0;
                            }),
              1)
        << "parsed once";
    EXPECT_EQ(about("(EE) Profile file " + backup), c.backup && std::string(c.backup) != "good" ? 1 : 0);
    EXPECT_EQ(about("its backup is tried"), c.backup ? 1 : 0);
    EXPECT_EQ(about("its backup " + backup + " is kept"), c.kept_aside ? 0 : 1);
    EXPECT_EQ(about("it is kept as 'profiles/00000001.xml.damaged'"), c.kept_aside);
    EXPECT_EQ(hasProfileFile("00000001.xml.damaged"), c.kept_aside == 1);
    // Past "its backup is tried", only the backup's own error.
    const auto tried = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
      return line.find("its backup is tried") != std::string::npos;
    });
    for (auto line = tried; line != lines.end(); ++line) {
      if (line->find("(EE)") != std::string::npos && line->find("kept as") == std::string::npos) {
        EXPECT_NE(line->find("profiles/00000001.xml.backup"), std::string::npos) << *line;
      }
    }
  }
}

// Ended between listing a new player and her first save: her file was never
// written, which a line beside the warning says, naming it; she comes back
// with no values.
TEST_F(ProfileRecoveryTest, APlayerListedButNeverSavedIsWarnedAboutAsNeverWritten) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The list is written as the player is made; her own file only at a save.
    new cProfile("anna");
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(readProfileFile("profiles.xml").find("Name=\"anna\" ID=\"1\""), std::string::npos);
  ASSERT_FALSE(hasProfileFile("00000001.xml"));
  rerun();
  ::testing::internal::CaptureStderr();
  {
    cProfile anna("anna");
    EXPECT_EQ(anna.getProfileId(), "00000001");
  }
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(countLines(logged, kLostFileWarning), 1) << logged;
  EXPECT_EQ(countLines(logged, "(WW) Profile file 'profiles/00000001.xml' was never written, nor its backup."), 1)
      << logged;
  EXPECT_EQ(logged.find("missing or broken"), std::string::npos) << logged;
  EXPECT_TRUE(hasProfileFile("00000001.xml"));
}

TEST_F(ProfileRecoveryTest, SaveInterruptedAtEveryByteReloadsLastOrPreviousValues) {
  saveTwoRuns();
  // Calls: the list's backup and the list at load, then the list's backup,
  // the list, the player's backup and the player's file at save. Every byte
  // offset of the player's file; a sample of offsets elsewhere.
  for (Int call = 0; call < 6; ++call) {
    const UInt step = call == 5 ? 1 : 17;
    UInt size = 0;
    for (UInt bytes = 0;; bytes = std::min(bytes + step, size)) {
      putFiles(m_text2, m_text1);
      cFailingFileManager& failing = rerunFailingAt(call, bytes);
      try {
        cProfile anna("anna");
        setProgress(3);
        anna.save();
      } catch (...) {
      }
      ASSERT_TRUE(failing.m_failed);
      size = failing.m_size;
      const Int counter = reloadCounter();
      ASSERT_TRUE(counter == 2 || counter == 3) << "call " << call << " byte " << bytes;
      if (bytes >= size) break;
    }
  }
}

// A real process killed at random moments of a save loop.
TEST_F(ProfileRecoveryTest, ProcessKilledDuringSavesReloadsWholeValues) {
  for (int round = 0; round < 12; ++round) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      try {
        cProfile anna("anna");
        for (Int counter = 1;; ++counter) {
          setProgress(counter);
          anna.save();
          if (counter == 1 && write(ready[1], "r", 1) != 1) _exit(2);
        }
      } catch (...) {
      }
      _exit(1);
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(500 + 1700 * round));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    rerun();
    {
      cProfile anna("anna");
      ASSERT_GE(loadedCounter(), 1) << "round " << round;
    }
    clearAllProperties();
  }
}

TEST_F(ProfileRecoveryTest, DamagedListCausesNoIdClash) {
  {
    cProfile anna("anna");
    setProperty<K::Int>("secret", 1);
  }
  {
    cProfile bob("bob");
  }
  const std::string list = readProfileFile("profiles.xml");
  TestSupport::writeFile(profileFile("profiles.xml"), list.substr(0, list.find("NextID") + 3));
  rerun();
  String user = "?";
  cProfile::getCurrentUser(user, nullptr);
  {
    // The start-up object of an unknown user must keep the list it never read.
    cProfile nobody(user.c_str());
  }
  EXPECT_TRUE(cProfile::profilesFileExists());
  {
    cProfile carl("carl");
    EXPECT_EQ(carl.getProfileId(), "00000003");
    EXPECT_EQ(properties<K::Int>().count("secret"), 0u);
  }
  TestSupport::writeFile(profileFile("profiles.xml"), "");
  rerun();
  cProfile dora("dora");
  EXPECT_EQ(dora.getProfileId(), "00000004");
  EXPECT_EQ(properties<K::Int>().count("secret"), 0u);
}

TEST_F(ProfileRecoveryTest, FailedSaveAtDestructionIsLoggedNotThrown) {
  const TestSupport::cBoxCapture boxes;
  auto anna = std::make_unique<cProfile>("anna");
  ASSERT_EQ(mkdir(profileFile("00000001.xml").c_str(), 0700), 0);
  EXPECT_FALSE(anna->save());
  EXPECT_NO_THROW(anna.reset());
  EXPECT_EQ(cProfile::instance(), nullptr);
}
