#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "box_capture.h"
#include "core/cstring.h"
#include "files_fixture.h"
#include "log/log.h"
#include "math/encoding.h"
#include "test_support.h"

using namespace Engine;
using namespace FilesTest;

namespace {

class PackTest : public ::testing::Test {
 protected:
  void SetUp() override { m_folders = FilesTest::makeFolders("packtest"); }
  void start() { m_files = FilesTest::makeFileManager(m_folders); }
  // The entry "x.txt" of a pack holding it alone, damaged as given (when
  // given), opened by a new file manager; lastErrorText() emptied first.
  std::unique_ptr<iFile> openEntry(const std::string& bytes, bool stored,
                                   const std::function<void(std::string&)>& damage) {
    writePack(m_folders.data + "a.pack", {{"x.txt", bytes, stored}});
    if (damage) {
      std::string pack = TestSupport::readFile(m_folders.data + "a.pack");
      damage(pack);
      TestSupport::writeFile(m_folders.data + "a.pack", pack);
    }
    m_files.reset();
    start();
    lastErrorText().clear();
    return std::unique_ptr<iFile>(m_files->openFile("x.txt"));
  }

  FilesTest::Folders m_folders;
  std::unique_ptr<cFileManager> m_files;
};

std::string sample() {
  std::string bytes;
  for (int i = 0; i < 100000; ++i) bytes += static_cast<char>('a' + (i * 7) % 26);
  return bytes;
}

TEST_F(PackTest, PiecesReadLikeTheWhole) {
  writePack(m_folders.data + "a.pack", {{"big.txt", sample()}});
  start();
  std::unique_ptr<iFile> file(m_files->openFile("big.txt"));
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(file->getSize(), 100000);
  std::string pieces;
  char buffer[777];
  for (Int got; (got = file->read(buffer, sizeof(buffer))) > 0;) pieces.append(buffer, got);
  EXPECT_EQ(pieces, sample());
  EXPECT_EQ(file->read(buffer, 10), 0);
  file->close();
  EXPECT_EQ(file->getSize(), 100000);
  EXPECT_EQ(file->read(buffer, 10), 0);
  EXPECT_EQ(file->seek(0, 0), 0);
}

// Positions in a pack have the file system's width: entries whose
// directory records lie past 4 GiB are found and read. (Entries whose own
// data lie past 4 GiB are not: the system's minizip misreads their 64-bit
// offsets on a 64-bit system.)
TEST_F(PackTest, EntriesWhoseRecordsLiePastFourGiBAreFoundAndRead) {
  writePack(m_folders.data + "a.pack", {{"stored.txt", "one", true}, {"deflated.txt", sample()}},
            std::uint64_t{1} << 32);
  start();
  for (const auto& [name, bytes] : {std::pair<std::string, std::string>{"stored.txt", "one"}, {"deflated.txt", sample()}}) {
    iFile* file = m_files->openFile(name);
    ASSERT_NE(file, nullptr) << name;
    EXPECT_EQ(readWhole(file), bytes) << name;
  }
}

TEST_F(PackTest, SeekMovesBothWays) {
  writePack(m_folders.data + "a.pack", {{"big.txt", sample()}});
  start();
  std::unique_ptr<iFile> file(m_files->openFile("big.txt"));
  char buffer[4];
  const struct {
    Int offset, origin, position;
  } moves[] = {{5000, 0, 5000}, {-1004, 1, 4000}, {-10, 2, 99990}, {0, 2, 100000}, {10, 0, 10}};
  for (const auto& move : moves) {
    EXPECT_EQ(file->seek(move.offset, move.origin), move.position);
    const Int got = file->read(buffer, 4);
    EXPECT_EQ(std::string(buffer, got), sample().substr(move.position, 4));
  }
}

TEST_F(PackTest, EntriesOfOnePackReadTogetherAndInTurn) {
  writePack(m_folders.data + "a.pack", {{"one.txt", "first entry"}, {"two.txt", "second entry"}});
  start();
  for (int round = 0; round < 3; ++round) {
    std::unique_ptr<iFile> one(m_files->openFile("one.txt"));
    std::unique_ptr<iFile> two(m_files->openFile("two.txt"));
    char a[5], b[6];
    ASSERT_EQ(one->read(a, 5), 5);
    ASSERT_EQ(two->read(b, 6), 6);
    EXPECT_EQ(std::string(a, 5), "first");
    EXPECT_EQ(std::string(b, 6), "second");
    EXPECT_EQ(readWhole(m_files->openFile("two.txt")), "second entry");
  }
}

TEST_F(PackTest, ReadPastTheEndGivesTheRest) {
  writePack(m_folders.data + "a.pack", {{"s.txt", "hello"}});
  start();
  std::unique_ptr<iFile> file(m_files->openFile("s.txt"));
  char buffer[16];
  EXPECT_EQ(file->read(buffer, 3), 3);
  EXPECT_EQ(file->read(buffer, 16), 2);
  EXPECT_EQ(std::string(buffer, 2), "lo");
  EXPECT_EQ(file->write("x", 1), 0);
}

TEST_F(PackTest, HostileEntryNamesAreRejected) {
  const std::string name255(255, 'n');
  writePack(m_folders.data + "a.pack", {{"../evil.txt", "e"},
                                        {"/abs.txt", "e"},
                                        {"ok/../../up.txt", "e"},
                                        {"win\\path.txt", "w"},
                                        {std::string(300, 'l'), "e"},
                                        {name255, "255"},
                                        {"fine.txt", "f"}});
  start();
  FileList all;
  m_files->listFiles("", all, true);
  EXPECT_EQ(all, (FileList{"fine.txt", name255, "sys/constants.xml", "win/path.txt"}));
  EXPECT_EQ(readWhole(m_files->openFile(name255)), "255");
  EXPECT_EQ(readWhole(m_files->openFile("win/path.txt")), "w");
}

// The zip reader takes a field cut by the file's end for a whole one, and
// the listing, which weighs each record before the reader parses it, finds
// the same directory.
TEST_F(PackTest, AnEndRecordCutInItsLastFieldIsReadAsTheZipReaderReadsIt) {
  writePack(m_folders.data + "a.pack", {{"good.txt", "good"}});
  std::string bytes = TestSupport::readFile(m_folders.data + "a.pack");
  bytes.pop_back();
  TestSupport::writeFile(m_folders.data + "a.pack", bytes);
  start();
  EXPECT_EQ(readWhole(m_files->openFile("good.txt")), "good");
}

TEST_F(PackTest, EmptyPackIsWalkedSilently) {
  // Only the end-of-directory record: a valid zip without entries.
  TestSupport::writeFile(m_folders.data + "empty.pack", std::string("PK\x05\x06", 4) + std::string(18, '\0'));
  // The same with a zip comment after the record.
  TestSupport::writeFile(m_folders.data + "commented.pack",
                         std::string("PK\x05\x06", 4) + std::string(16, '\0') + std::string("\x05\0", 2) + "hello");
  start();
  EXPECT_TRUE(m_files->fileExists("sys/constants.xml"));
}

std::size_t openDescriptors() {
  std::size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    (void)entry;
    ++count;
  }
  return count;
}

// The log manager picks its output once: the lines go to stderr from the
// start, so a test can read them.
const bool kLogToStderr = setenv("ORVANTA_LOG", "stderr", 1) == 0;

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool holdsInTurn(const std::vector<std::string>& lines, const std::vector<std::string>& wanted) {
  return std::search(lines.begin(), lines.end(), wanted.begin(), wanted.end()) != lines.end();
}

// A pack's whole directory is read before any of it is indexed. A damaged
// pack of the writable folder (laid there by a player) is skipped and the
// game goes on with the packs it can read. One of the data folder stops the
// start, except one whose first record cannot be read, which adds nothing.
// A pack that would pass what the packs of a start may list together (the
// data folder's a.pack lists one entry, "good.txt", and no extra field), or
// whose entries overlap, is refused as a damaged one. The reader's texts
// are logged as they are, and the pack is named on a line of its own (in
// the box and the thrown text as well) unless the text names it. No damaged
// pack keeps its reader open.
TEST_F(PackTest, DamagedPacksAreSkippedInTheWritableFolderAndStopTheStartInTheData) {
  ASSERT_TRUE(kLogToStderr);
  const auto replace = [](const EmptyEntries& shape) {
    return [shape](std::string& pack) { pack = emptyEntriesPack(shape); };
  };
  const std::size_t good_txt = 8;
  const struct {
    const char* what;
    std::function<void(std::string&)> damage;
    const char* text;  // the reader's text; "<pack>" stands for the pack's path
    bool stops;        // in the data folder; otherwise it adds nothing there either
  } cases[] = {
      {"cut in half", [](std::string& pack) { pack.resize(pack.size() / 2); }, "<pack> is cannot be opened.", true},
      {"more entries listed than held", [](std::string& pack) { setEntryCount(pack, 3); },
       "Pack finder raise error during search.", true},
      {"the second record's name past the pack's end", [](std::string& pack) { setNameLength(pack, true, 255); },
       "Pack finder raise error during search. (File name can't be obtained.)", true},
      {"first directory record broken", [](std::string& pack) { setCentralField(pack, 0, 0x12345678); },
       "Pack finder raise error during begin of search.", false},
      {"the first record's name past the pack's end", [](std::string& pack) { setNameLength(pack, false, 255); },
       "Pack finder raise error during begin of search. (File name can't be obtained.)", false},
      {"one entry more than the packs of a start may list", replace({kMaxPackEntries}),
       "Pack '<pack>' lists more entries than the 16384 that the packs of a start may list.", true},
      {"one byte of names more than the packs of a start may list",
       replace({5000, kMaxPackNameBytes - good_txt + 1}),
       "Pack '<pack>' lists more bytes of entry names than the 1048576 that the packs of a start may list.", true},
      {"an extra field more than the packs of a start may list", replace({9, 0, kMaxPackExtraBytes + 4}),
       "Pack '<pack>' lists more bytes of extra fields than the 524288 that the packs of a start may list.", true},
      {"two records of one local header", replace({2, 0, 0, true}), "Pack '<pack>' lists entries whose data overlap.",
       true},
      {"a local header inside another entry's data",
       [](std::string& pack) {
         const std::size_t second = pack.find(std::string("PK\x03\x04", 4), 4);
         setCentralField(pack, kCentralHeaderOffset, static_cast<std::uint32_t>(second - 1));
       },
       "Pack '<pack>' lists entries whose data overlap.", true},
  };
  for (const auto& item : cases) {
    for (const bool writable : {true, false}) {
      SCOPED_TRACE(std::string(item.what) + (writable ? " (writable)" : " (data)"));
      m_folders = FilesTest::makeFolders("packtest");
      const std::string folder = writable ? m_folders.writable : m_folders.data;
      const std::string pack = folder + "b.pack";
      std::string text = item.text;
      const std::size_t named = text.find("<pack>");
      if (named != std::string::npos) text.replace(named, 6, pack);
      writePack(m_folders.data + "a.pack", {{"good.txt", "good"}});
      writePack(pack, {{"one.txt", sample()}, {"two.txt", "2"}});
      std::string bytes = TestSupport::readFile(pack);
      item.damage(bytes);
      TestSupport::writeFile(pack, bytes);
      const std::size_t descriptors = openDescriptors();
      TestSupport::cBoxCapture boxes;
      ::testing::internal::CaptureStderr();
      if (writable || !item.stops) {
        start();
        EXPECT_TRUE(holdsInTurn(linesOf(::testing::internal::GetCapturedStderr()),
                                {text, "(WW) Pack '" + pack + "' is skipped."}));
        EXPECT_TRUE(boxes.boxes().empty());
        EXPECT_EQ(readWhole(m_files->openFile("good.txt")), "good");
        EXPECT_FALSE(m_files->fileExists("one.txt"));
        EXPECT_FALSE(m_files->fileExists("two.txt"));
        m_files.reset();
      } else {
        const std::string told = named != std::string::npos ? text : text + "\n" + pack;
        try {
          start();
          ADD_FAILURE() << "no exception";
        } catch (const cString<WString>& error) {
          EXPECT_EQ(error, utf8ToUtf16(told.data(), told.size()));
        }
        const std::vector<std::string> lines = linesOf(::testing::internal::GetCapturedStderr());
        EXPECT_TRUE(
            holdsInTurn(lines, {text, "(EE) Pack '" + pack + "' of the data folder is damaged; the game cannot start."}));
        // The program's entry shows what the start threw, once: no box here.
        EXPECT_TRUE(boxes.boxes().empty());
        EXPECT_EQ(std::count(lines.begin(), lines.end(), text), 1);
      }
      EXPECT_EQ(openDescriptors(), descriptors);
    }
  }
}

// The bounds above are what the packs of a start list in all: packs up to
// them are indexed whole.
TEST_F(PackTest, PacksUpToWhatAStartMayListAreIndexed) {
  ASSERT_TRUE(kLogToStderr);
  const std::size_t good_txt = 8;
  const struct {
    const char* what;
    EmptyEntries shape;
  } cases[] = {
      {"entries", {kMaxPackEntries - 1}},
      {"bytes of names", {5000, kMaxPackNameBytes - good_txt}},
      {"bytes of extra fields", {9, 0, kMaxPackExtraBytes}},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.what);
    m_folders = FilesTest::makeFolders("packtest");
    writePack(m_folders.data + "a.pack", {{"good.txt", "good"}});
    TestSupport::writeFile(m_folders.writable + "b.pack", emptyEntriesPack(item.shape));
    ::testing::internal::CaptureStderr();
    start();
    EXPECT_EQ(::testing::internal::GetCapturedStderr().find("(WW) Pack"), std::string::npos);
    FileList all;
    m_files->listFiles("", all, true);
    EXPECT_EQ(all.size(), item.shape.count + 2);  // and good.txt, sys/constants.xml
    EXPECT_EQ(readWhole(m_files->openFile("one.txt")), "");
    m_files.reset();
  }
}

// Every pack costs its opening, however little it lists: a start reads so
// many packs, and refuses the rest unread with one text, as damaged packs
// (the data folder's a.pack is one of them).
TEST_F(PackTest, PacksPastTheNumberAStartMayReadAreRefusedUnread) {
  ASSERT_TRUE(kLogToStderr);
  for (const bool writable : {true, false}) {
    SCOPED_TRACE(writable ? "writable" : "data");
    m_folders = FilesTest::makeFolders("packtest");
    writePack(m_folders.data + "a.pack", {{"good.txt", "good"}});
    const std::string folder = (writable ? m_folders.writable : m_folders.data) + "many/";
    const std::string one_pack = emptyEntriesPack({1});
    // With a.pack, two packs more than a start may read.
    const auto packName = [&folder](std::size_t number) {
      const std::string digits = std::to_string(number);
      return folder + std::string(5 - digits.size(), '0') + digits + ".pack";
    };
    for (std::size_t i = 0; i <= kMaxPacks; ++i) TestSupport::writeFile(packName(i), one_pack);
    const std::string first_refused = packName(kMaxPacks - 1);
    const std::string text = "Pack '" + first_refused + "' comes after the " + std::to_string(kMaxPacks) +
                             " packs that a start may read; it is not read, nor are the packs after it (2 in all).";
    TestSupport::cBoxCapture boxes;
    ::testing::internal::CaptureStderr();
    if (writable) {
      start();
      const std::vector<std::string> lines = linesOf(::testing::internal::GetCapturedStderr());
      EXPECT_TRUE(holdsInTurn(lines, {text, "(WW) Pack '" + first_refused + "' is skipped."}));
      EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                              [](const std::string& line) { return line.find("Pack") != std::string::npos; }),
                2);
      EXPECT_TRUE(boxes.boxes().empty());
      EXPECT_EQ(readWhole(m_files->openFile("good.txt")), "good");
      EXPECT_TRUE(m_files->fileExists("one.txt"));
      m_files.reset();
    } else {
      EXPECT_THROW(start(), cString<WString>);
      EXPECT_TRUE(
          holdsInTurn(linesOf(::testing::internal::GetCapturedStderr()),
                      {text, "(EE) Pack '" + first_refused + "' of the data folder is damaged; the game cannot start."}));
      EXPECT_TRUE(boxes.boxes().empty());
    }
  }
}

TEST_F(PackTest, ChecksumErrorIsReported) {
  writePack(m_folders.data + "a.pack", {{"x.txt", "checksummed payload", true}});
  std::string bytes = TestSupport::readFile(m_folders.data + "a.pack");
  const std::size_t at = bytes.find("checksummed payload");
  ASSERT_NE(at, std::string::npos);
  bytes[at] = 'C';
  TestSupport::writeFile(m_folders.data + "a.pack", bytes);
  start();
  std::unique_ptr<iFile> file(m_files->openFile("x.txt"));
  std::string data(static_cast<std::size_t>(file->getSize()), '\0');
  EXPECT_EQ(file->read(&data[0], file->getSize()), 0);
  EXPECT_NE(lastErrorText().find("CRC error in file 'x.txt'"), String::npos);
}

TEST_F(PackTest, StoredAndDeflatedEntriesReadWhole) {
  writePack(m_folders.data + "a.pack",
            {{"deflated.txt", sample()}, {"stored.txt", sample(), true}, {"empty.txt", ""}, {"none.txt", "", true}});
  start();
  for (const char* name : {"deflated.txt", "stored.txt"}) EXPECT_EQ(readWhole(m_files->openFile(name)), sample());
  for (const char* name : {"empty.txt", "none.txt"}) EXPECT_EQ(readWhole(m_files->openFile(name)), "");
}

// Info-ZIP's `zip -fz` gives every entry, however small, a size in zip64's
// extra field, which this platform's minizip never reads: the listing and
// the entry read it, and hold it to the bounds of any size.
TEST_F(PackTest, EntriesOfZip64RecordsAreReadWithinTheBoundsOfAnyEntry) {
  ASSERT_TRUE(kLogToStderr);
  const std::uint64_t largest = std::uint64_t{512} << 20;
  const struct {
    const char* what;
    Zip64Shape shape;
    const char* line;  // logged for one.txt; "" for no warning nor error
    bool listed;
    bool read;
  } cases[] = {
      {"as zip -fz writes them", {}, "", true, true},
      {"the largest size", {largest}, "(EE) Can't read file 'one.txt'", true, false},
      {"a size past the largest", {largest + 1}, "(WW) Pack entry skipped (too large): 'one.txt'.", false, false},
      {"a size other than the data's", {1000}, "(EE) Can't read file 'one.txt'", true, false},
      {"a size cut short", {0, 4}, "(WW) Pack entry skipped (too large): 'one.txt'.", false, false},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.what);
    m_folders = FilesTest::makeFolders("packtest");
    TestSupport::writeFile(m_folders.writable + "a.pack",
                           zip64Pack({{"one.txt", sample()}, {"two.txt", "2", true}}, item.shape));
    ::testing::internal::CaptureStderr();
    start();
    EXPECT_EQ(m_files->fileExists("one.txt"), item.listed);
    const std::string one = readWhole(m_files->openFile("one.txt"));
    EXPECT_TRUE(one == (item.read ? sample() : "")) << one.size() << " bytes read";
    EXPECT_EQ(readWhole(m_files->openFile("two.txt")), "2");
    const std::string log = ::testing::internal::GetCapturedStderr();
    if (*item.line)
      EXPECT_NE(log.find(item.line), std::string::npos) << log;
    else
      EXPECT_EQ(log.find("(WW)") + log.find("(EE)"), 2 * std::string::npos) << log;
    m_files.reset();
  }
}


// An entry read in pieces is held whole up to 16 MiB; a larger one is
// checked once and then read piece by piece from the pack, so a reader that
// takes only its headers holds none of it. Pieces and seeks read the same
// bytes either way, and damage found by the check reads as nothing.
TEST_F(PackTest, LargeEntriesReadInPiecesAreNotHeld) {
  const std::size_t big = (std::size_t{16} << 20) + 12345;
  std::string large(big, '\0');
  for (std::size_t i = 0; i < big; ++i) large[i] = static_cast<char>('a' + (i * 7 + i / 4099) % 26);
  const struct {
    const char* what;
    const std::string* bytes;
    bool stored;
    std::function<void(std::string&)> damage;
    std::size_t held;  // after the reads; the whole entry when it is small
    const char* error;
  } cases[] = {
      {"small deflated", nullptr, false, nullptr, 100000, nullptr},
      {"large deflated", &large, false, nullptr, 0, nullptr},
      {"large stored", &large, true, nullptr, 0, nullptr},
      {"large deflated, data garbled", &large, false,
       [](std::string& pack) {
         for (std::size_t i = 60; i < 90; ++i) pack[i] = static_cast<char>(0xFF);
       },
       0, "'x.txt'"},
      {"large deflated, checksum wrong", &large, false,
       [](std::string& pack) { setEntryField(pack, kLocalCrc, kCentralCrc, 12345); }, 0,
       "CRC error in file 'x.txt' of the '"},
      {"large stored, checksum wrong", &large, true,
       [](std::string& pack) { setEntryField(pack, kLocalCrc, kCentralCrc, 12345); }, 0,
       "CRC error in file 'x.txt' of the '"},
  };
  const std::string small = sample();
  for (const auto& item : cases) {
    SCOPED_TRACE(item.what);
    const std::string& text = item.bytes ? *item.bytes : small;
    std::unique_ptr<iFile> file = openEntry(text, item.stored, item.damage);
    ASSERT_NE(file, nullptr);
    auto* entry = dynamic_cast<cZipFile*>(file.get());
    ASSERT_NE(entry, nullptr);
    char piece[777];
    const Int size = static_cast<Int>(text.size());
    if (item.damage) {
      EXPECT_EQ(file->read(piece, sizeof piece), 0);
      EXPECT_EQ(file->getSize(), 0);
      EXPECT_NE(lastErrorText().find(item.error), String::npos) << lastErrorText();
      continue;
    }
    // Forwards, backwards, and the last bytes.
    for (const Int at : {0, 5000, size / 2, 100, size - 300}) {
      EXPECT_EQ(file->seek(at, 0), at);
      const Int got = file->read(piece, sizeof piece);
      EXPECT_EQ(got, std::min<Int>(sizeof piece, size - at));
      EXPECT_EQ(std::string(piece, static_cast<std::size_t>(got)),
                text.substr(static_cast<std::size_t>(at), sizeof piece));
    }
    EXPECT_EQ(entry->heldBytes(), item.held);
    EXPECT_EQ(file->seek(0, 0), 0);
    std::string whole(text.size(), '\0');
    EXPECT_EQ(file->read(&whole[0], size), size);
    EXPECT_TRUE(whole == text);
  }
}

// A reader weighing an entry by its headers is given the bytes it asks,
// unchecked, and the entry is inflated no further: a file refused for its
// size costs its headers, however large its entry. What is then read is
// checked whole, so damage anywhere in the entry, a checksum that does not
// match or a size stated past the data still read as nothing.
TEST_F(PackTest, HeadReadsUnpackOnlyWhatTheyAskAndReadsStillCheck) {
  const std::size_t big = (std::size_t{16} << 20) + 12345;
  std::string large(big, '\0');
  for (std::size_t i = 0; i < big; ++i) large[i] = static_cast<char>('a' + (i * 7 + i / 4099) % 26);
  const std::string small = sample();
  const auto garbleLate = [](std::string& pack) {
    for (std::size_t i = pack.size() / 2; i < pack.size() / 2 + 30; ++i) pack[i] = static_cast<char>(0xFF);
  };
  const struct {
    const char* what;
    const std::string& bytes;
    bool stored;
    std::function<void(std::string&)> damage;
    const char* error;
  } cases[] = {
      {"small deflated", small, false, nullptr, nullptr},
      {"large deflated", large, false, nullptr, nullptr},
      {"large stored", large, true, nullptr, nullptr},
      {"large deflated, data garbled past the head", large, false, garbleLate, "'x.txt'"},
      {"large deflated, checksum wrong", large, false,
       [](std::string& pack) { setEntryField(pack, kLocalCrc, kCentralCrc, 12345); },
       "CRC error in file 'x.txt' of the '"},
      {"large stored, checksum wrong", large, true,
       [](std::string& pack) { setEntryField(pack, kLocalCrc, kCentralCrc, 12345); },
       "CRC error in file 'x.txt' of the '"},
      {"small deflated, size past its data", small, false,
       [&small](std::string& pack) {
         setEntryField(pack, kLocalSize, kCentralSize, static_cast<std::uint32_t>(small.size() + 1000));
       },
       "Can't read file 'x.txt' in the '"},
      {"large deflated, size past its data", large, false,
       [&large](std::string& pack) {
         setEntryField(pack, kLocalSize, kCentralSize, static_cast<std::uint32_t>(large.size() + 1000));
       },
       "Can't read file 'x.txt' in the '"},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.what);
    std::unique_ptr<iFile> file = openEntry(item.bytes, item.stored, item.damage);
    ASSERT_NE(file, nullptr);
    char head[100];
    const std::uint64_t before = cZipFile::unpackedBytes();
    EXPECT_EQ(file->readHead(head, sizeof head), Int{sizeof head});
    EXPECT_EQ(cZipFile::unpackedBytes() - before, sizeof head);
    EXPECT_EQ(std::string(head, sizeof head), item.bytes.substr(0, sizeof head));
    EXPECT_EQ(file->readHead(head, sizeof head), Int{sizeof head});
    EXPECT_EQ(std::string(head, sizeof head), item.bytes.substr(sizeof head, sizeof head));
    EXPECT_EQ(file->seek(0, 0), 0);
    std::string whole(static_cast<std::size_t>(file->getSize()), '\0');
    const Int got = file->read(&whole[0], static_cast<Int>(whole.size()));
    if (item.error) {
      EXPECT_EQ(got, 0);
      EXPECT_EQ(file->getSize(), 0);
      EXPECT_NE(lastErrorText().find(item.error), String::npos) << lastErrorText();
    } else {
      EXPECT_TRUE(whole == item.bytes);
    }
  }
}

// Damage the open finds (a local header that cannot be read, sizes the pack
// or deflate cannot hold) gives no file at all: the caller sees a missing
// file, and never a size it would allocate for. Damage found by the read
// leaves an entry whose size becomes 0, the bytes it delivers.
TEST_F(PackTest, DamagedEntriesReadAsNothingAndNameTheEntry) {
  const std::string text = sample();
  const struct {
    const char* what;
    bool stored;
    std::function<void(std::string&)> damage;
    bool refused_at_open;
    const char* error;
  } cases[] = {
      {"local header past the pack's end", false,
       [](std::string& pack) {
         setCentralField(pack, kCentralHeaderOffset, static_cast<std::uint32_t>(pack.size() + 100));
       },
       true, "Cant't open file 'x.txt' in the '"},
      {"deflated data garbled", false,
       [](std::string& pack) {
         for (std::size_t i = 60; i < 90; ++i) pack[i] = static_cast<char>(0xFF);
       },
       false, "'x.txt'"},
      {"a size deflate cannot reach", false,
       [](std::string& pack) { setEntryField(pack, kLocalSize, kCentralSize, 400u * 1024u * 1024u); }, true,
       "Can't read file 'x.txt' in the '"},
      {"deflated data shorter than its size", false,
       [](std::string& pack) { setEntryField(pack, kLocalSize, kCentralSize, 200000); }, false,
       "Can't read file 'x.txt' in the '"},
      {"compressed size beyond the file", false,
       [](std::string& pack) { setEntryField(pack, kLocalPacked, kCentralPacked, 300000000); }, true,
       "Can't read file 'x.txt' in the '"},
      {"stored sizes that differ", true,
       [](std::string& pack) { setEntryField(pack, kLocalPacked, kCentralPacked, 99999); }, true,
       "Can't read file 'x.txt' in the '"},
      {"deflated checksum wrong", false, [](std::string& pack) { setEntryField(pack, kLocalCrc, kCentralCrc, 12345); },
       false, "CRC error in file 'x.txt' of the '"},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.what);
    std::unique_ptr<iFile> file = openEntry(text, item.stored, item.damage);
    if (item.refused_at_open) {
      EXPECT_EQ(file, nullptr) << "size " << file->getSize();
    } else {
      ASSERT_NE(file, nullptr);
      std::string data(static_cast<std::size_t>(file->getSize()), '\0');
      EXPECT_EQ(file->read(&data[0], file->getSize()), 0);
      EXPECT_EQ(file->getSize(), 0);
      EXPECT_EQ(file->read(&data[0], 10), 0);
      EXPECT_EQ(file->seek(0, 2), 0);
    }
    EXPECT_NE(lastErrorText().find(item.error), String::npos) << lastErrorText();
    EXPECT_NE(lastErrorText().find(m_folders.data + "a.pack' pack."), String::npos) << lastErrorText();
  }
}

// A pack removed while the game runs: its entries read as missing files.
TEST_F(PackTest, VanishedPackGivesNoFileAndTheOpenMessage) {
  writePack(m_folders.data + "a.pack", {{"x.txt", "x"}});
  start();
  std::remove((m_folders.data + "a.pack").c_str());
  EXPECT_EQ(m_files->openFile("x.txt"), nullptr);
  EXPECT_EQ(lastErrorText(), "Cant't open pack file '" + m_folders.data + "a.pack'");
}

}  // namespace
