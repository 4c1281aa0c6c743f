#include <gtest/gtest.h>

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
