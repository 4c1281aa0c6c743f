#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/cstring.h"
#include "files/beneath.h"
#include "files/save_error.h"
#include "files_fixture.h"
#include "log/loadprofiler.h"
#include "math/encoding.h"
#include "test_support.h"

using namespace Engine;
using FilesTest::PackItem;
using FilesTest::readWhole;
using FilesTest::writePack;
using TestSupport::writeFile;

namespace {

class FileManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { m_folders = FilesTest::makeFolders("fmtest"); }
  std::string read(const String& name) { return readWhole(m_files->openFile(name)); }
  void start(PackFilter filter = nullptr) { m_files = FilesTest::makeFileManager(m_folders, filter); }

  FilesTest::Folders m_folders;
  std::unique_ptr<cFileManager> m_files;
};

TEST_F(FileManagerTest, SearchOrderAndUncoveringAfterDelete) {
  writeFile(m_folders.data + "sys/x.txt", "loose data");
  writePack(m_folders.data + "a.pack", {{"sys/x.txt", "data pack a"}});
  writePack(m_folders.data + "packs/b.pack", {{"sys/x.txt", "data pack b"}});
  writePack(m_folders.writable + "w.pack", {{"sys/x.txt", "writable pack"}});
  writeFile(m_folders.writable + "sys/x.txt", "loose writable");
  start();
  EXPECT_EQ(read("sys/x.txt"), "loose writable");
  EXPECT_TRUE(m_files->deleteFile("sys/x.txt"));
  EXPECT_EQ(read("sys/x.txt"), "writable pack");
  EXPECT_TRUE(m_files->fileExists("sys/x.txt"));
  EXPECT_FALSE(m_files->isWritableFile("sys/x.txt"));
  EXPECT_FALSE(m_files->deleteFile("sys/x.txt"));  // nothing on disk any more
}

TEST_F(FileManagerTest, LaterDataPackWinsOverEarlierPackAndLooseFile) {
  writeFile(m_folders.data + "sys/x.txt", "loose data");
  writePack(m_folders.data + "a.pack", {{"sys/x.txt", "a"}});
  writePack(m_folders.data + "b.pack", {{"sys/x.txt", "b"}});
  start();
  EXPECT_EQ(read("sys/x.txt"), "b");
}

TEST_F(FileManagerTest, PacksSortByteByByte) {
  writePack(m_folders.data + "Z.pack", {{"x.txt", "Z"}});
  writePack(m_folders.data + "a.pack", {{"x.txt", "a"}});
  start();
  EXPECT_EQ(read("x.txt"), "a");
}

TEST_F(FileManagerTest, NamesAreMatchedWithoutCase) {
  writeFile(m_folders.data + "Sys/Config.XML", "config");
  start();
  for (const char* name : {"Sys/Config.XML", "sys/config.xml", "SYS/CONFIG.xml"}) {
    EXPECT_TRUE(m_files->fileExists(name)) << name;
    EXPECT_EQ(read(name), "config") << name;
  }
  EXPECT_FALSE(m_files->fileExists("sys\\config.xml"));
  EXPECT_EQ(m_files->openFile("sys\\config.xml"), nullptr);
  EXPECT_EQ(m_files->openFile("missing.xml"), nullptr);
}

TEST_F(FileManagerTest, CreatedFilesGoToTheWritableFolderAndWin) {
  writePack(m_folders.data + "a.pack", {{"save/slot.txt", "shipped"}});
  start();
  {
    std::unique_ptr<iFile> file(m_files->createFile("Save\\Slot.txt", true));
    file->write("mine", 4);
  }
  EXPECT_TRUE(m_files->fileExists("save/slot.txt"));
  EXPECT_TRUE(m_files->isWritableFile("save/slot.txt"));
  EXPECT_FALSE(m_files->isWritableFile("Save/Slot.txt"));  // looked up as passed
  EXPECT_EQ(read("save/slot.txt"), "mine");
  EXPECT_EQ(TestSupport::readFile(m_folders.writable + "save/slot.txt"), "mine");
  EXPECT_THROW(m_files->createFile("new/absent.txt", false), cString<String>);
  EXPECT_FALSE(m_files->fileExists("new/absent.txt"));
}

TEST_F(FileManagerTest, WritableFilesKeepTheirRealNames) {
  writeFile(m_folders.writable + "Profiles/Player.XML", "old");
  start();
  EXPECT_EQ(read("profiles/player.xml"), "old");
  m_files->saveFile("profiles/player.xml", "new", 3);
  EXPECT_EQ(TestSupport::readFile(m_folders.writable + "Profiles/Player.XML"), "new");
  EXPECT_TRUE(m_files->deleteFile("profiles/player.xml"));
  EXPECT_FALSE(TestSupport::fileExists(m_folders.writable + "Profiles/Player.XML"));
  EXPECT_FALSE(m_files->fileExists("profiles/player.xml"));
}

TEST_F(FileManagerTest, PackExtensionIsCaseBlindAndTheFilterRefuses) {
  writePack(m_folders.data + "Big.PACK", {{"in_big.txt", "big"}});
  writePack(m_folders.data + "skip.pack", {{"in_skip.txt", "skip"}});
  start([](const String& pack) { return pack != "skip.pack"; });
  EXPECT_EQ(read("in_big.txt"), "big");
  EXPECT_FALSE(m_files->fileExists("big.pack"));
  EXPECT_FALSE(m_files->fileExists("in_skip.txt"));
  EXPECT_FALSE(m_files->fileExists("skip.pack"));
}

TEST_F(FileManagerTest, FolderEntriesAndDotNamesAreNotIndexed) {
  writePack(m_folders.data + "a.pack", {{"gfx/", ""}, {"gfx/ui/button.png", "png"}});
  writeFile(m_folders.data + ".hidden.txt", "h");
  writeFile(m_folders.data + ".git/config", "h");
  writeFile(m_folders.data + "sub/.x", "h");
  writeFile(m_folders.data + "sub/seen.txt", "s");
  start();
  FileList all;
  m_files->listFiles("", all, true);
  EXPECT_EQ(all, (FileList{"gfx/ui/button.png", "sub/seen.txt", "sys/constants.xml"}));
  FileList below;
  m_files->listFiles("sub/", below, false);
  EXPECT_EQ(below, FileList{"sub/seen.txt"});
}

// A folder reached again through a link is listed once: a link to its own
// folder gave every file once more at each level down to the depth limit,
// and two such links 2^32 times.
TEST_F(FileManagerTest, AFolderReachedAgainThroughALinkIsListedOnce) {
  writeFile(m_folders.writable + "mods/f.txt", "f");
  ASSERT_EQ(::symlink(".", (m_folders.writable + "mods/again").c_str()), 0);
  ASSERT_EQ(::symlink("mods", (m_folders.writable + "more").c_str()), 0);
  start();
  FileList all;
  m_files->listFiles("", all, true);
  EXPECT_EQ(all, (FileList{"mods/f.txt", "sys/constants.xml"}));
  WFileList found;
  m_files->findFiles(m_files->getWritableFolder(), found, true);
  EXPECT_EQ(found.size(), 1u);
}

// The log manager picks its output once: the lines go to stderr from the
// start, so a test can read them.
const bool kLogsToStderr = setenv("ORVANTA_LOG", "stderr", 1) == 0;

// The lines of the log that begin with `start`.
std::vector<std::string> logLines(const std::string& log, const std::string& start) {
  std::vector<std::string> lines;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);)
    if (line.compare(0, start.size(), start) == 0) lines.push_back(line);
  return lines;
}

// Empty files, fast: names of `length` bytes ending with their number.
void layEmptyFiles(const std::string& folder, std::size_t count, std::size_t length) {
  std::filesystem::create_directories(folder);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string number = std::to_string(i);
    const int handle = ::open((folder + std::string(length - number.size(), 'n') + number).c_str(),
                              O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(handle, 0);
    ::close(handle);
  }
}

// Every entry below a sub-folder of a folder, and the bytes of their names
// from the folder.
std::pair<std::size_t, std::size_t> entriesBelow(const std::string& folder, const std::string& sub = "") {
  std::pair<std::size_t, std::size_t> counted;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder + sub)) {
    ++counted.first;
    counted.second += entry.path().string().size() - folder.size();
  }
  return counted;
}

// A listing reads so many entries, bytes of names and levels of folders, in
// the writable folder and the data folder alike. Up to the bounds it lists
// everything; past one it logs one line, keeps what it listed before (in
// name order) and lists nothing of the folder where the bound was passed nor
// after it. A player's file that the listing did not reach is still found by
// its name, so it is neither hidden behind the data folder's nor saved over;
// so is a shipped file, the data folder's constants the start needs first.
// A folder's own files are listed before its sub-folders, so a pack beside
// the crowded folder is not hidden either.
TEST_F(FileManagerTest, AListingStopsAtItsBoundsWithOneLine) {
  ASSERT_TRUE(kLogsToStderr);
  enum class Shape { entries, name_bytes, depth };
  const struct {
    const char* what;
    bool writable;
    Shape shape;
    bool past;
    const char* bound;  // the line's text; "" when none is logged
    const char* many = "many/";  // the folder that holds what is laid
  } cases[] = {
      {"entries up to the bound", true, Shape::entries, false, ""},
      {"an entry more", true, Shape::entries, true, "holds more than the 16384 entries that a listing may read"},
      {"names up to the bound", true, Shape::name_bytes, false, ""},
      {"a name's byte more", true, Shape::name_bytes, true,
       "holds more than the 1048576 bytes of names that a listing may read"},
      {"folders as deep as the bound", true, Shape::depth, false, ""},
      {"a folder deeper", true, Shape::depth, true, "holds folders deeper than the 32 levels that a listing may read"},
      {"an entry more in the data folder", false, Shape::entries, true,
       "holds more than the 16384 entries that a listing may read", "zz/"},
      {"a folder deeper in the data folder", false, Shape::depth, true,
       "holds folders deeper than the 32 levels that a listing may read", "zz/"},
      {"an entry more in the data folder, before its constants", false, Shape::entries, true,
       "holds more than the 16384 entries that a listing may read", "b/"},
      {"a folder deeper in the data folder, before its constants", false, Shape::depth, true,
       "holds folders deeper than the 32 levels that a listing may read", "b/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m_files.reset();
    m_folders = FilesTest::makeFolders("fmtest");
    const std::string folder = c.writable ? m_folders.writable : m_folders.data;
    writeFile(folder + "a/kept.txt", "kept");
    if (c.writable) writeFile(folder + "profiles/player.xml", "mine");
    if (!c.writable) {
      writeFile(folder + "zzz/shipped.txt", "shipped");
      writePack(folder + "zz.pack", {{"packed.txt", "packed"}});
    }
    // Sorted after "a"; in the data folder before or after "sys".
    const std::string many = folder + c.many;
    std::filesystem::create_directories(many);
    // What the listing reads before it reaches the end of `many`: the
    // folders sorted after it are not entered.
    auto [others, other_bytes] = entriesBelow(folder);
    for (const std::string later : {"profiles/", "sys/", "zzz/"}) {
      if (!c.past || later < c.many || !std::filesystem::exists(folder + later)) continue;
      const auto [after, after_bytes] = entriesBelow(folder, later);
      others -= after;
      other_bytes -= after_bytes;
    }
    std::string stopped_in = many;
    std::size_t laid = 0;
    switch (c.shape) {
      case Shape::entries:
        laid = kMaxListedEntries - others + (c.past ? 1 : 0);
        layEmptyFiles(many, laid, 8);
        break;
      case Shape::name_bytes: {
        const std::size_t each = many.size() - folder.size() + 200;
        const std::size_t left = kMaxListedNameBytes - other_bytes;
        laid = (left - 6) / each;
        layEmptyFiles(many, laid, 200);
        // The last name fills the bound to its byte, or passes it by one.
        writeFile(many + std::string(left - laid * each - (many.size() - folder.size()) + (c.past ? 1 : 0), 'z'), "");
        ++laid;
        break;
      }
      case Shape::depth: {
        std::string deep = many;
        for (Int level = 2; level <= kMaxListedDepth + (c.past ? 1 : 0); ++level) {
          if (level == kMaxListedDepth + 1) stopped_in = deep + "d/";
          deep += "d/";
        }
        writeFile(deep + "bottom.txt", "deep");
        laid = 1;
        break;
      }
    }
    ::testing::internal::CaptureStderr();
    start();
    const std::vector<std::string> lines = logLines(::testing::internal::GetCapturedStderr(), "(WW) Folder");
    FileList all;
    m_files->listFiles("", all, true);
    EXPECT_EQ(m_files->fileExists("a/kept.txt"), true);
    if (!c.past) {
      EXPECT_EQ(lines, std::vector<std::string>{});
      EXPECT_EQ(all.size(), laid + 2 + (c.writable ? 1 : 0));
    } else {
      const std::vector<std::string> line{"(WW) Folder '" + folder + "' " + c.bound + ": '" + stopped_in +
                                          "' and what follows it are not listed."};
      EXPECT_EQ(lines, line);
      const FileList listed = c.writable ? FileList{"a/kept.txt", "sys/constants.xml"}
                                         : FileList{"a/kept.txt", "packed.txt", "sys/constants.xml"};
      EXPECT_EQ(all, listed);
    }
    if (c.writable) {
      EXPECT_EQ(read("profiles/player.xml"), "mine");
      m_files->saveFile("profiles/player.xml", "saved", 5);
      EXPECT_EQ(TestSupport::readFile(folder + "profiles/player.xml"), "saved");
    } else {
      EXPECT_EQ(readWhole(m_files->openShippedFile("ZZZ/Shipped.txt")), "shipped");
      EXPECT_EQ(read("packed.txt"), "packed");
      EXPECT_EQ(read("zzz/shipped.txt"), "shipped");
      EXPECT_EQ(read("sys/missing.txt"), "");
    }
  }
}

// A link in the writable folder is never followed: nothing it leads to is
// listed or read, whether it leads out of the folder or back into it. The
// data folder's links are followed (shipped data may lie elsewhere), and
// what they lead to counts against its listing's bounds.
TEST_F(FileManagerTest, ALinkInTheWritableFolderIsNotFollowed) {
  const std::string outside = TestSupport::freshDir("outside");
  writeFile(outside + "secret.txt", "secret");
  writeFile(outside + "inner/deeper.txt", "deeper");
  writeFile(m_folders.writable + "own/mine.txt", "mine");
  writeFile(m_folders.data + "shipped.txt", "shipped");
  const struct {
    const char* link;
    std::string target;
  } links[] = {
      {"out", outside},
      {"file.txt", outside + "secret.txt"},
      {"own/back", m_folders.writable + "own"},
      {"own/shipped.txt", m_folders.data + "shipped.txt"},
  };
  for (const auto& link : links)
    ASSERT_EQ(::symlink(link.target.c_str(), (m_folders.writable + link.link).c_str()), 0) << link.link;
  ASSERT_EQ(::symlink(outside.c_str(), (m_folders.data + "elsewhere").c_str()), 0);
  start();
  FileList all;
  m_files->listFiles("", all, true);
  EXPECT_EQ(all, (FileList{"elsewhere/inner/deeper.txt", "elsewhere/secret.txt", "own/mine.txt", "shipped.txt",
                           "sys/constants.xml"}));
  EXPECT_EQ(read("own/shipped.txt"), "");
  EXPECT_EQ(read("shipped.txt"), "shipped");
  FileList below;
  m_files->listWritableFiles("out/", below);
  m_files->listWritableFiles("own/", below);
  EXPECT_EQ(below, FileList{"mine.txt"});
}

TEST_F(FileManagerTest, ConstantsOnlyInTheWritableFolderDoNotCount) {
  std::remove((m_folders.data + "sys/constants.xml").c_str());
  writeFile(m_folders.writable + "sys/constants.xml", "<c><game app_directory=\"fmtest\"/></c>");
  try {
    start();
    FAIL() << "no exception";
  } catch (const Engine::cString<String>& error) {
    EXPECT_EQ(error, "app_directory not defined.\n" + m_folders.data + "sys/constants.xml");
  }
}

TEST_F(FileManagerTest, AMissingDataFolderIsNamed) {
  std::filesystem::remove_all(m_folders.data);
  try {
    start();
    FAIL() << "no exception";
  } catch (const Engine::cString<String>& error) {
    EXPECT_EQ(error, m_folders.data + ": the data folder is missing.");
  }
}

// Folder names are the system's bytes: one that is not UTF-8 (a Latin-1
// XDG_DATA_HOME) names the same folder for every save and read.
TEST_F(FileManagerTest, AWritableFolderThatIsNotUtf8IsUsedAsItIs) {
  const std::string home = TestSupport::freshDir("latin1-caf\xE9");
  const std::string saved = std::getenv("XDG_DATA_HOME");
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  start();
  setenv("XDG_DATA_HOME", saved.c_str(), 1);
  EXPECT_EQ(m_files->getWritablePath(), home + "fmtest/");
  m_files->saveFile("saves/a.txt", "abc", 3);
  EXPECT_EQ(TestSupport::readFile(home + "fmtest/saves/a.txt"), "abc");
  EXPECT_EQ(read("saves/a.txt"), "abc");
}

TEST_F(FileManagerTest, WindowTitleStandsInForTheApplicationFolder) {
  writeFile(m_folders.data + "sys/constants.xml", "<c><game window_title=\"fmtest\"/></c>");
  writeFile(m_folders.writable + "mine.txt", "found");
  start();
  EXPECT_EQ(read("mine.txt"), "found");
}

TEST_F(FileManagerTest, ListWritableFilesDropsPacks) {
  writeFile(m_folders.writable + "profiles/00000001.xml", "p");
  writeFile(m_folders.writable + "profiles/00000001.xml.backup", "b");
  writePack(m_folders.writable + "profiles/extra.pack", {{"z.txt", "z"}});
  start();
  FileList names{"kept.pack"};
  m_files->listWritableFiles("profiles/", names);
  EXPECT_EQ(names, (FileList{"00000001.xml", "00000001.xml.backup"}));
  // Without the final '/', each name keeps the separator in front.
  FileList bare;
  m_files->listWritableFiles("profiles", bare);
  EXPECT_EQ(bare, (FileList{"/00000001.xml", "/00000001.xml.backup"}));
}

TEST_F(FileManagerTest, LateFilesAreUnseenAndFoldersArePrivate) {
  start();
  writeFile(m_folders.data + "late.txt", "late");
  EXPECT_FALSE(m_files->fileExists("late.txt"));
  delete m_files->createFile("deep/er/file.txt", true);
  struct stat info;
  ASSERT_EQ(::stat((m_folders.writable + "deep/er").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat((m_folders.writable + "deep/er/file.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  m_files->saveFile("saved.txt", "x", 1);
  ASSERT_EQ(::stat((m_folders.writable + "saved.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A writable folder made earlier with a wider mode (by hand, by a tool) is
// made private too; the folder above it is the user's and is left alone.
TEST_F(FileManagerTest, AnExistingWritableFolderOpenToOthersBecomesPrivate) {
  ASSERT_EQ(::chmod(m_folders.writable.c_str(), 0777), 0);
  const std::string above = m_folders.writable.substr(0, m_folders.writable.rfind('/', m_folders.writable.size() - 2));
  ASSERT_EQ(::chmod(above.c_str(), 0755), 0);
  start();
  struct stat info;
  ASSERT_EQ(::stat(m_folders.writable.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(above.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0755u);
}

// Whatever lies at a save's temporary name (left by a crash, or laid there
// by someone else) is never opened, followed or written through: the save
// writes a new file of its own, or fails as a failed save does, and nothing
// outside the folder changes.
TEST_F(FileManagerTest, WhatLiesAtTheTemporaryNameIsNeverWrittenThrough) {
  enum class Lay { file, fifo, symlink, dangling_symlink, hard_link, folder };
  const struct {
    const char* what;
    Lay lay;
    bool saved;
  } cases[] = {
      {"a file a crash left", Lay::file, true},
      {"a FIFO", Lay::fifo, true},
      {"a symbolic link to a file outside the folder", Lay::symlink, true},
      {"a symbolic link to a missing file outside the folder", Lay::dangling_symlink, true},
      {"a hard link to a file outside the folder", Lay::hard_link, true},
      // A folder may hold anything: it is not removed, and the save fails.
      {"a folder", Lay::folder, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m_files.reset();
    m_folders = FilesTest::makeFolders("fmtest");
    const std::string outside = TestSupport::freshDir("outside") + "victim.txt";
    if (c.lay != Lay::dangling_symlink) writeFile(outside, "the victim's bytes");
    const std::string folder = m_folders.writable + "profiles/";
    writeFile(folder + "player.xml", "old");
    const std::string temporary = folder + ".player.xml.tmp";
    switch (c.lay) {
      case Lay::file: writeFile(temporary, "half a save"); break;
      case Lay::fifo: ASSERT_EQ(::mkfifo(temporary.c_str(), 0600), 0); break;
      case Lay::symlink:
      case Lay::dangling_symlink: ASSERT_EQ(::symlink(outside.c_str(), temporary.c_str()), 0); break;
      case Lay::hard_link: ASSERT_EQ(::link(outside.c_str(), temporary.c_str()), 0); break;
      case Lay::folder: ASSERT_EQ(::mkdir(temporary.c_str(), 0700), 0); break;
    }
    // A reader held open makes a writer's open of the FIFO return at once,
    // so a save that opens it fails here instead of hanging the run.
    const int reader = c.lay == Lay::fifo ? ::open(temporary.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    start();
    std::string error;
    try {
      m_files->saveFile("profiles/player.xml", "new", 3);
    } catch (const cString<String>& thrown) {
      error = thrown;
    }
    if (reader >= 0) {
      char byte;
      EXPECT_LE(::read(reader, &byte, 1), 0) << "the save wrote into the FIFO";
      ::close(reader);
    }
    struct stat info;
    ASSERT_EQ(::lstat((folder + "player.xml").c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    if (c.saved) {
      EXPECT_EQ(error, "");
      EXPECT_EQ(info.st_mode & 0777, 0600u);
      EXPECT_EQ(TestSupport::readFile(folder + "player.xml"), "new");
    } else {
      EXPECT_EQ(error, "Can't write file \"" + folder + "player.xml\".");
      EXPECT_EQ(TestSupport::readFile(folder + "player.xml"), "old");
    }
    if (c.lay == Lay::dangling_symlink)
      EXPECT_FALSE(TestSupport::fileExists(outside));
    else
      EXPECT_EQ(TestSupport::readFile(outside), "the victim's bytes");
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) left.insert(entry.path().filename());
    const std::set<std::string> expected =
        c.saved ? std::set<std::string>{"player.xml"} : std::set<std::string>{".player.xml.tmp", "player.xml"};
    EXPECT_EQ(left, expected);
  }
}

// A failed save tells why, so that the player can be given the remedy that
// fits: what lies in the way of the file or of its temporary is named.
TEST_F(FileManagerTest, AFailedSaveTellsWhyAndWhatLiesInTheWay) {
  const struct {
    const char* what;
    const char* folder_at;
  } cases[] = {
      {"a folder at the temporary name", ".player.xml.tmp"},
      {"a folder at the file's name", "player.xml"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m_files.reset();
    m_folders = FilesTest::makeFolders("fmtest");
    const std::string folder = m_folders.writable + "profiles/";
    const std::string blocker = folder + c.folder_at;
    std::filesystem::create_directories(blocker + "/inside");
    start();
    try {
      m_files->saveFile("profiles/player.xml", "new", 3);
      ADD_FAILURE() << "saved";
    } catch (const cSaveError& error) {
      EXPECT_EQ(error, "Can't write file \"" + folder + "player.xml\".");
      EXPECT_EQ(error.fault(), eSaveFault::Blocked);
      EXPECT_EQ(error.blocker(), blocker);
    }
    EXPECT_TRUE(std::filesystem::is_directory(blocker + "/inside"));
  }
  const struct {
    int error;
    eSaveFault fault;
  } errors[] = {
      {ENOSPC, eSaveFault::NoSpace},
      {EDQUOT, eSaveFault::NoSpace},
      {EACCES, eSaveFault::NotPermitted},
      {EPERM, eSaveFault::NotPermitted},
      {EROFS, eSaveFault::NotPermitted},
      {EEXIST, eSaveFault::Blocked},
      {EISDIR, eSaveFault::Blocked},
      {ENOTEMPTY, eSaveFault::Blocked},
      {ELOOP, eSaveFault::Blocked},
      {EIO, eSaveFault::Other},
      {0, eSaveFault::Other},
  };
  for (const auto& e : errors) EXPECT_EQ(saveFaultOf(e.error), e.fault) << std::strerror(e.error);
}

// Every name below a folder with what it holds ("/" for a folder).
std::map<std::string, std::string> treeOf(const std::string& folder) {
  std::map<std::string, std::string> tree;
  if (!std::filesystem::exists(folder)) return tree;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().string().substr(folder.size());
    tree[name] = entry.is_directory() ? "/" : TestSupport::readFile(entry.path().string());
  }
  return tree;
}

// The writable folder moved, removed or replaced by a copy while the game
// runs: the game writes only into the folder it opened. A moved folder
// keeps the saves, a removed one fails them as a save that cannot be made,
// and whatever lies at the path then is neither written, nor added to, nor
// taken from.
TEST_F(FileManagerTest, OnlyTheWritableFolderOpenedAtTheStartIsWritten) {
  enum class Change { moved, removed, replaced_by_a_copy, replaced_by_another_start };
  const struct {
    const char* what;
    Change change;
  } cases[] = {
      {"moved", Change::moved},
      {"removed", Change::removed},
      {"replaced by a copy", Change::replaced_by_a_copy},
      {"replaced by the folder of another start", Change::replaced_by_another_start},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m_files.reset();
    m_folders = FilesTest::makeFolders("fmtest");
    writeFile(m_folders.writable + "profiles/gone.xml", "to delete");
    start();
    m_files->saveFile("profiles/00000001.xml", "first", 5);
    const std::string moved = TestSupport::freshDir("moved") + "fmtest/";
    const std::string at_path = m_folders.writable;
    if (c.change == Change::removed) {
      std::filesystem::remove_all(at_path);
    } else {
      std::filesystem::rename(at_path, moved);
      if (c.change == Change::replaced_by_a_copy)
        std::filesystem::copy(moved, at_path, std::filesystem::copy_options::recursive);
      if (c.change == Change::replaced_by_another_start) writeFile(at_path + "profiles/00000001.xml", "zz");
    }
    const auto occupant = treeOf(at_path);

    std::string error;
    try {
      m_files->saveFile("profiles/00000001.xml", "second", 6);
      m_files->saveFile("sys/settings.xml", "settings", 8);
      m_files->saveFile("shots/new/a.txt", "shot", 4);
      delete m_files->createFile("profiles/created.xml", true);
    } catch (const cString<String>& thrown) {
      error = thrown;
    }
    const Bool deleted = m_files->deleteFile("profiles/gone.xml");

    EXPECT_EQ(treeOf(at_path), occupant);
    if (c.change == Change::removed) {
      EXPECT_EQ(error, "Can't write file \"" + at_path + "profiles/00000001.xml\".");
      EXPECT_FALSE(deleted);
      continue;
    }
    EXPECT_EQ(error, "");
    EXPECT_TRUE(deleted);
    EXPECT_EQ(read("profiles/00000001.xml"), "second");
    const std::map<std::string, std::string> kept = {
        {"profiles", "/"},  {"profiles/00000001.xml", "second"}, {"profiles/created.xml", ""},
        {"sys", "/"},       {"sys/settings.xml", "settings"},    {"shots", "/"},
        {"shots/new", "/"}, {"shots/new/a.txt", "shot"},
    };
    EXPECT_EQ(treeOf(moved), kept);
  }
}

// A folder of the writable folder replaced by a link to a folder outside
// between two saves: nothing is written, created, removed or read through
// it. The save fails as a save that cannot be made, the link named as what
// lies in the way. The same whether the kernel resolves the names or the
// game walks them one folder at a time, as it does where the kernel lacks
// that call.
TEST_F(FileManagerTest, AFolderReplacedByALinkIsNeverWrittenThrough) {
  const struct {
    const char* what;
    const char* folder;
    eBeneathWalk walk;
  } cases[] = {
      {"the players' folder", "profiles", eBeneathWalk::Kernel},
      {"the settings' folder", "sys", eBeneathWalk::Kernel},
      {"a folder below another", "shots/new", eBeneathWalk::Kernel},
      {"the players' folder, one folder at a time", "profiles", eBeneathWalk::OneFolderAtATime},
      {"a folder below another, one folder at a time", "shots/new", eBeneathWalk::OneFolderAtATime},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m_files.reset();
    m_folders = FilesTest::makeFolders("fmtest");
    const std::string folder = c.folder;
    start();
    setBeneathWalk(c.walk);
    m_files->saveFile(folder + "/a.xml", "first", 5);
    delete m_files->createFile(folder + "/gone.xml", true);
    const std::string victim = TestSupport::freshDir("victim");
    writeFile(victim + "a.xml", "theirs");
    writeFile(victim + "gone.xml", "theirs too");
    const std::string aside = TestSupport::freshDir("aside") + "moved";
    std::filesystem::rename(m_folders.writable + folder, aside);
    ASSERT_EQ(::symlink(victim.c_str(), (m_folders.writable + folder).c_str()), 0);
    const auto before = treeOf(victim);

    try {
      m_files->saveFile(folder + "/a.xml", "second", 6);
      ADD_FAILURE() << "saved";
    } catch (const cSaveError& error) {
      EXPECT_EQ(error, "Can't write file \"" + m_folders.writable + folder + "/a.xml\".");
      EXPECT_EQ(error.fault(), eSaveFault::Blocked);
      EXPECT_EQ(error.blocker(), m_folders.writable + folder);
    }
    EXPECT_THROW(delete m_files->createFile(folder + "/b.xml", true), cString<String>);
    EXPECT_THROW(delete m_files->createFile(folder + "/a.xml", true), cString<String>);
    EXPECT_FALSE(m_files->deleteFile(folder + "/gone.xml"));
    EXPECT_EQ(read(folder + "/a.xml"), "");

    EXPECT_EQ(treeOf(victim), before);
    EXPECT_EQ(treeOf(aside + "/"), (std::map<std::string, std::string>{{"a.xml", "first"}, {"gone.xml", ""}}));
    setBeneathWalk(eBeneathWalk::Kernel);
  }
}

// A folder holding a pack of the writable folder replaced after the start
// by a link to a folder outside that holds a pack of the same name: the
// pack's entries are still read from the pack opened at the start, never
// from the one the link leads to (laid out alike, so that it would be
// read), whether or not one was read before.
TEST_F(FileManagerTest, APackIsReadFromWhereTheStartFoundIt) {
  const struct {
    const char* what;
    bool read_before;
    eBeneathWalk walk;
  } cases[] = {
      {"first read after the link", false, eBeneathWalk::Kernel},
      {"read before and after the link", true, eBeneathWalk::Kernel},
      {"first read after the link, one folder at a time", false, eBeneathWalk::OneFolderAtATime},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m_files.reset();
    m_folders = FilesTest::makeFolders("fmtest");
    writePack(m_folders.writable + "mods/extra.pack", {{"sys/x.txt", "own pack", true}});
    const std::string outside = TestSupport::freshDir("outside");
    writePack(outside + "extra.pack", {{"sys/x.txt", "far pack", true}});
    setBeneathWalk(c.walk);
    start();
    if (c.read_before) {
      EXPECT_EQ(read("sys/x.txt"), "own pack");
    }
    std::filesystem::rename(m_folders.writable + "mods", TestSupport::freshDir("aside") + "moved");
    ASSERT_EQ(::symlink(outside.c_str(), (m_folders.writable + "mods").c_str()), 0);

    EXPECT_EQ(read("sys/x.txt"), "own pack");
    EXPECT_EQ(m_files->describeFile("sys/x.txt"),
              "'sys/x.txt' in the pack '" + m_folders.writable + "mods/extra.pack'");
    setBeneathWalk(eBeneathWalk::Kernel);
  }
}

TEST_F(FileManagerTest, OpensAreCountedOnlyWhenAFileComesBack) {
  writeFile(m_folders.data + "a.txt", "abc");
  start();
  const UInt opens = LoadProfiler::m_open_count;
  EXPECT_EQ(m_files->openFile("nothing.txt"), nullptr);
  EXPECT_EQ(LoadProfiler::m_open_count, opens);
  EXPECT_EQ(read("a.txt"), "abc");
  EXPECT_EQ(LoadProfiler::m_open_count, opens + 1);
}

TEST_F(FileManagerTest, MovedFileIsServedFromTheWritableFolder) {
  start();
  const std::string source = TestSupport::freshDir("move_source") + "In.txt";
  writeFile(source, "moved");
  m_files->moveFile(source, m_folders.writable + "Inbox/In.txt");
  EXPECT_FALSE(TestSupport::fileExists(source));
  EXPECT_EQ(read("inbox/in.txt"), "moved");
  EXPECT_TRUE(m_files->isWritableFile("inbox/in.txt"));
}

TEST_F(FileManagerTest, RealFilesByPath) {
  start();
  const std::string path = m_folders.writable + "Real/Path.bin";
  EXPECT_FALSE(m_files->realFileExists(path));
  delete m_files->openRealFileForWrite(path, true);
  EXPECT_TRUE(m_files->realFileExists(path));          // the path's case is kept
  EXPECT_FALSE(m_files->fileExists("real/path.bin"));  // and the index is untouched
  EXPECT_THROW(m_files->openRealFileForWrite(path + ".none", false), cString<String>);
}

TEST_F(FileManagerTest, FileHelpers) {
  EXPECT_EQ(getExtension("gfx/Button.PNG"), "png");
  EXPECT_EQ(getExtension("noext"), "");
  EXPECT_EQ(getExtension("a.dir/file"), "dir/file");
  EXPECT_EQ(getFileName("Gfx/Button.PNG"), "button.png");
  EXPECT_EQ(getFileName("Name"), "name");
  EXPECT_EQ(getFileName("folder/"), "");
}

}  // namespace

namespace {

// The data set the build lays beside the program: loose sys/ files and the
// default pack.
TEST(ShippedData, LooseFilesAndTheDefaultPackMount) {
  const std::string root = TestSupport::binDir() + "/";
  if (!TestSupport::fileExists(root + "data/default.pack")) GTEST_SKIP() << "game_data not built";
  cFileManager files(utf8ToUtf16(root.data(), root.size()), "pack", nullptr);
  EXPECT_TRUE(files.fileExists("sys/constants.xml"));
  EXPECT_FALSE(files.fileExists("default.pack"));
  FileList all;
  files.listFiles("", all, true);
  for (const String& name : all) EXPECT_NE(std::unique_ptr<iFile>(files.openFile(name)), nullptr) << name;
}

}  // namespace
