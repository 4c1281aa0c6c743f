#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "core/cstring.h"
#include "files_fixture.h"
#include "log/log.h"
#include "test_support.h"

using namespace Engine;
using FilesTest::readWhole;
using FilesTest::writePack;

namespace {

class PackTest : public ::testing::Test {
 protected:
  void SetUp() override { m_folders = FilesTest::makeFolders("packtest"); }
  void start() { m_files = FilesTest::makeFileManager(m_folders); }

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

TEST_F(PackTest, EmptyPackIsWalkedSilently) {
  // Only the end-of-directory record: a valid zip without entries.
  TestSupport::writeFile(m_folders.data + "empty.pack", std::string("PK\x05\x06", 4) + std::string(18, '\0'));
  // The same with a zip comment after the record.
  TestSupport::writeFile(m_folders.data + "commented.pack",
                         std::string("PK\x05\x06", 4) + std::string(16, '\0') + std::string("\x05\0", 2) + "hello");
  start();
  EXPECT_TRUE(m_files->fileExists("sys/constants.xml"));
}

TEST_F(PackTest, TruncatedPackStopsStartWithItsName) {
  writePack(m_folders.data + "a.pack", {{"x.txt", sample()}});
  const std::string whole = TestSupport::readFile(m_folders.data + "a.pack");
  TestSupport::writeFile(m_folders.data + "a.pack", whole.substr(0, whole.size() / 2));
  try {
    start();
    FAIL() << "no exception";
  } catch (const cString<WString>& error) {
    EXPECT_NE(error.find(L"a.pack is cannot be opened."), WString::npos);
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

// Sets a 32-bit field of the one entry's local header and of its central
// directory record alike (minizip refuses a pack where they differ).
void setEntryField(std::string& pack, std::size_t local_offset, std::size_t central_offset, std::uint32_t value) {
  const std::size_t central = pack.find(std::string("PK\x01\x02", 4));
  ASSERT_EQ(pack.compare(0, 4, std::string("PK\x03\x04", 4)), 0);
  ASSERT_NE(central, std::string::npos);
  for (const std::size_t at : {local_offset, central + central_offset})
    for (int i = 0; i < 4; ++i) pack[at + i] = static_cast<char>(value >> (8 * i));
}

constexpr std::size_t kLocalCrc = 14, kLocalPacked = 18, kLocalSize = 22;
constexpr std::size_t kCentralCrc = 16, kCentralPacked = 20, kCentralSize = 24;

TEST_F(PackTest, StoredAndDeflatedEntriesReadWhole) {
  writePack(m_folders.data + "a.pack",
            {{"deflated.txt", sample()}, {"stored.txt", sample(), true}, {"empty.txt", ""}, {"none.txt", "", true}});
  start();
  for (const char* name : {"deflated.txt", "stored.txt"}) EXPECT_EQ(readWhole(m_files->openFile(name)), sample());
  for (const char* name : {"empty.txt", "none.txt"}) EXPECT_EQ(readWhole(m_files->openFile(name)), "");
}

TEST_F(PackTest, DamagedEntriesReadAsNothingAndNameTheEntry) {
  const std::string text = sample();
  const struct {
    const char* what;
    bool stored;
    std::function<void(std::string&)> damage;
    const char* error;
  } cases[] = {
      {"deflated data garbled", false,
       [](std::string& pack) {
         for (std::size_t i = 60; i < 90; ++i) pack[i] = static_cast<char>(0xFF);
       },
       "'x.txt'"},
      {"a size deflate cannot reach", false,
       [](std::string& pack) {
         setEntryField(pack, kLocalSize, kCentralSize, 400u * 1024u * 1024u);
       },
       "Can't read file 'x.txt' in the '"},
      {"deflated data shorter than its size", false,
       [](std::string& pack) {
         setEntryField(pack, kLocalSize, kCentralSize, 200000);
       },
       "Can't read file 'x.txt' in the '"},
      {"compressed size beyond the file", false,
       [](std::string& pack) {
         setEntryField(pack, kLocalPacked, kCentralPacked, 300000000);
       },
       "Can't read file 'x.txt' in the '"},
      {"stored sizes that differ", true,
       [](std::string& pack) {
         setEntryField(pack, kLocalPacked, kCentralPacked, 99999);
       },
       "Can't read file 'x.txt' in the '"},
      {"deflated checksum wrong", false,
       [](std::string& pack) {
         setEntryField(pack, kLocalCrc, kCentralCrc, 12345);
       },
       "CRC error in file 'x.txt' of the '"},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.what);
    writePack(m_folders.data + "a.pack", {{"x.txt", text, item.stored}});
    std::string bytes = TestSupport::readFile(m_folders.data + "a.pack");
    item.damage(bytes);
    TestSupport::writeFile(m_folders.data + "a.pack", bytes);
    m_files.reset();
    start();
    lastErrorText().clear();
    std::unique_ptr<iFile> file(m_files->openFile("x.txt"));
    ASSERT_NE(file, nullptr);
    std::string data(static_cast<std::size_t>(file->getSize()), '\0');
    EXPECT_EQ(file->read(&data[0], file->getSize()), 0);
    EXPECT_EQ(file->read(&data[0], 10), 0);
    EXPECT_NE(lastErrorText().find(item.error), String::npos) << lastErrorText();
  }
}

TEST_F(PackTest, VanishedPackThrowsTheOpenMessage) {
  writePack(m_folders.data + "a.pack", {{"x.txt", "x"}});
  start();
  std::remove((m_folders.data + "a.pack").c_str());
  try {
    m_files->openFile("x.txt");
    FAIL() << "no exception";
  } catch (const cString<String>& error) {
    EXPECT_EQ(error, "Cant't open pack file '" + m_folders.data + "a.pack'");
    EXPECT_EQ(lastErrorText(), error);
  }
}

}  // namespace
