/*
 * Tests the text and string helpers through a file manager whose folders are new for each test. It
 * checks whole files written by writeTextFile and writeUtf16File, their replacement and indexing
 * under names differing in case, a failed save, and length-prefixed strings read back. Counts that
 * run past the file's end read as empty strings.
 */
#include <gtest/gtest.h>

#include "core/cstring.h"
#include "files/text_file.h"
#include "files_fixture.h"
#include "test_support.h"

using namespace Engine;

namespace {

class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SetUp runs before each test, so no test sees another's files.
    m_folders = FilesTest::makeFolders("textfiles");
    m_files = FilesTest::makeFileManager(m_folders);
  }
  FilesTest::Folders m_folders;
  std::unique_ptr<cFileManager> m_files;
};

TEST_F(TextFileTest, WholeFilesHoldExactlyTheirBytes) {
  // A UTF-16 file always starts with the two bytes FF FE, so an empty one is 2 bytes long.
  EXPECT_EQ(writeUtf16File("empty16.txt", L""), 2);
  EXPECT_EQ(TestSupport::readFile(m_folders.writable + "empty16.txt"), std::string("\xFF\xFE", 2));
  EXPECT_EQ(writeTextFile("empty.txt", ""), 0);
  EXPECT_EQ(TestSupport::readFile(m_folders.writable + "empty.txt"), "");
  // 2 bytes of mark plus 2 units of 2 little-endian bytes each gives 6.
  EXPECT_EQ(writeUtf16File("ab.txt", L"a\x00e9"), 6);
  EXPECT_EQ(TestSupport::readFile(m_folders.writable + "ab.txt"), std::string("\xFF\xFE" "a\0\xE9\0", 6));
}

TEST_F(TextFileTest, WritingAgainReplacesTheContentAndIndexesTheFile) {
  writeTextFile("Sub/Note.txt", "first, longer text");
  // Names match whatever their case: this replaces the longer text written as "Sub/Note.txt".
  EXPECT_EQ(writeTextFile("sub/note.txt", "second"), 6);
  EXPECT_EQ(TestSupport::readFile(m_folders.writable + "sub/note.txt"), "second");
  EXPECT_TRUE(m_files->isWritableFile("sub/note.txt"));
  EXPECT_EQ(FilesTest::readWhole(m_files->openFile("SUB/NOTE.TXT")), "second");
  FileList left;
  m_files->listWritableFiles("sub/", left);
  // The save must leave only the file itself in the folder.
  EXPECT_EQ(left, FileList{"note.txt"});  // no temporary file left behind
}

TEST_F(TextFileTest, AFailedSaveThrowsAndKeepsTheOldFile) {
  TestSupport::writeFile(m_folders.writable + "taken/keep.txt", "old");
  // A folder where the file should go: the final rename cannot succeed.
  try {
    // The failure is thrown with the full path. The old folder's content stays, and no
    // ".taken.tmp" is left behind.
    writeTextFile("taken", "new");
    FAIL() << "no exception";
  } catch (const cString<String>& error) {
    EXPECT_EQ(error, "Can't write file \"" + m_folders.writable + "taken\".");
  }
  EXPECT_EQ(TestSupport::readFile(m_folders.writable + "taken/keep.txt"), "old");
  EXPECT_FALSE(TestSupport::fileExists(m_folders.writable + ".taken.tmp"));
}

TEST_F(TextFileTest, LengthPrefixedStringsRoundTrip) {
  {
    std::unique_ptr<iFile> file(m_files->createFile("strings.bin", true));
    // A 4-byte count of units, then 2 bytes per unit: 4 + 3 × 2 = 10; "xy" takes 4 + 2 = 6, and an
    // empty string takes the count alone, 4.
    EXPECT_EQ(writeWString(file.get(), L"abc"), 10);
    EXPECT_EQ(writeString(file.get(), "xy"), 6);
    EXPECT_EQ(writeWString(file.get(), L""), 4);
  }
  EXPECT_EQ(TestSupport::readFile(m_folders.writable + "strings.bin"),
            std::string("\x03\0\0\0a\0b\0c\0\x02\0\0\0xy\0\0\0\0", 20));
  std::unique_ptr<iFile> file(m_files->openFile("strings.bin"));
  WString wide;
  String narrow;
  EXPECT_EQ(readWString(file.get(), wide), 10);
  EXPECT_EQ(wide, L"abc");
  EXPECT_EQ(readString(file.get(), narrow), 6);
  EXPECT_EQ(narrow, "xy");
  EXPECT_EQ(readWString(file.get(), wide), 4);
  EXPECT_EQ(wide, L"");
  // No count left to read gives 0.
  EXPECT_EQ(readString(file.get(), narrow), 0);  // end of file
}

TEST_F(TextFileTest, CountsPastTheEndGiveEmptyStrings) {
  const struct {
    std::string bytes;
    bool wide;
  } cases[] = {
      {std::string("\xFF\xFF\xFF\x7F" "abc", 7), false},
      {std::string("\x05\0\0\0" "abc", 7), false},
      {std::string("\x01\0\x01\0" "ab", 6), true},  // over 65,536 units
      {std::string("\x03\0\0\0" "a\0", 6), true},
  };
  for (const auto& c : cases) {
    TestSupport::writeFile(m_folders.writable + "bad.bin", c.bytes);
    // Opened directly, outside the file manager.
    std::unique_ptr<iFile> file(new cRealFile(m_folders.writable + "bad.bin", GENERIC_READ, OPEN_EXISTING));
    String narrow = "keep";
    WString wide = L"keep";
    const Int got = c.wide ? readWString(file.get(), wide) : readString(file.get(), narrow);
    // Only the 4 bytes of the count are reported, and the string that held "keep" is emptied.
    EXPECT_EQ(got, 4);
    EXPECT_TRUE(c.wide ? wide.empty() : narrow.empty());
  }
}

}  // namespace
