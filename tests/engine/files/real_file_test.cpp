/*
 * Tests cRealFile over files in a fresh folder. Seeks use origin 0 from the start, 1 from the
 * current position and 2 from the end. The tests cover sizes and positions past 4 GiB, the read
 * count kept by LoadProfiler, what a closed file answers, the 0600 mode and refusals of
 * CREATE_ALWAYS and CREATE_NEW, and the text thrown for a missing file in narrow and wide form.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/cstring.h"
#include "files/file.h"
#include "log/loadprofiler.h"
#include "test_support.h"

using namespace Engine;

namespace {

// A fresh folder per call; file names are appended to it directly.
std::string folder() { return TestSupport::freshDir("real_file"); }

TEST(RealFile, SizeLeavesThePositionWhereItWas) {
  const std::string path = folder() + "a.bin";
  TestSupport::writeFile(path, "abcdef");
  cRealFile file(path, GENERIC_READ, OPEN_EXISTING);
  char two[2];
  ASSERT_EQ(file.read(two, 2), 2);
  // getSize must leave the position at 2, so the next read gives "cd".
  EXPECT_EQ(file.getSize(), 6);
  ASSERT_EQ(file.read(two, 2), 2);
  EXPECT_EQ(std::string(two, 2), "cd");
  EXPECT_EQ(file.seek(0, 2), 6);
  // From the end of a 6-byte file, -2 gives 4; then +1 from there gives 5.
  EXPECT_EQ(file.seek(-2, 2), 4);
  EXPECT_EQ(file.seek(1, 1), 5);
  EXPECT_EQ(file.seek(1, 0), 1);
}

// Sizes and positions have the file system's width: a file of 4 GiB and a
// byte is neither one byte long nor negative.
TEST(RealFile, SizesAndPositionsPastFourGiBAreWhole) {
  const std::string path = folder() + "huge.bin";
  // 2^32 + 1 bytes: a 32-bit size or position would wrap to 1.
  const LongLong size = (LongLong{1} << 32) + 1;
  TestSupport::writeSparseFile(path, static_cast<std::uint64_t>(size));
  cRealFile file(path, GENERIC_READ, OPEN_EXISTING);
  EXPECT_EQ(file.getSize(), size);
  EXPECT_EQ(file.seek(0, 2), size);
  EXPECT_EQ(file.seek(-2, 1), size - 2);
  char two[3] = {'x', 'x', 'x'};
  // Only the 2 bytes left before the end are read, though 3 are asked.
  EXPECT_EQ(file.read(two, 3), 2);
  EXPECT_EQ(file.seek(0, 1), size);
  EXPECT_EQ(file.seek(1, 0), 1);
  EXPECT_EQ(file.getSize(), size);
}

// The bytes read in a run are counted past 4 GiB.
TEST(RealFile, TheBytesReadAreCountedPastFourGiB) {
  const std::string path = folder() + "a.bin";
  TestSupport::writeFile(path, "abcdef");
  cRealFile file(path, GENERIC_READ, OPEN_EXISTING);
  // 0xFFFFFFFF plus the 2 bytes read is 0x100000001, which a 32-bit counter would wrap to 1.
  LoadProfiler::m_read_bytes = 0xFFFFFFFFu;
  char two[2];
  ASSERT_EQ(file.read(two, 2), 2);
  EXPECT_EQ(LoadProfiler::m_read_bytes, std::uint64_t{0x100000001});
  // Reset so that later tests do not see this count.
  LoadProfiler::reset();
}

TEST(RealFile, ClosedFileGivesNothing) {
  const std::string path = folder() + "a.bin";
  TestSupport::writeFile(path, "abc");
  cRealFile file(path, GENERIC_READ, OPEN_EXISTING);
  file.close();
  // A second close must be harmless; afterwards read, seek, getSize and write all answer 0.
  file.close();
  char byte;
  EXPECT_EQ(file.read(&byte, 1), 0);
  EXPECT_EQ(file.seek(0, 2), 0);
  EXPECT_EQ(file.getSize(), 0);
  EXPECT_EQ(file.write("x", 1), 0);
}

TEST(RealFile, CreateAlwaysEmptiesAndMakesAPrivateFile) {
  const std::string dir = folder();
  const std::string old_file = dir + "old.bin";
  TestSupport::writeFile(old_file, "old content");
  {
    // The old 11 bytes are cut away, leaving size 0.
    cRealFile file(old_file, GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
    EXPECT_EQ(file.getSize(), 0);
  }
  const std::string new_file = dir + "new.bin";
  {
    cRealFile file(new_file, GENERIC_WRITE, CREATE_ALWAYS);
    EXPECT_EQ(file.write("xyz", 3), 3);
  }
  EXPECT_EQ(TestSupport::readFile(new_file), "xyz");
  struct stat info;
  ASSERT_EQ(::stat(new_file.c_str(), &info), 0);
  // Only the owner may read and write the new file.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(RealFile, CreateNewMakesAPrivateFileAndNeverOpensWhatHoldsTheName) {
  const std::string dir = folder();
  {
    cRealFile file(dir + "new.bin", GENERIC_WRITE, CREATE_NEW);
    EXPECT_EQ(file.write("xyz", 3), 3);
  }
  struct stat info;
  ASSERT_EQ(::stat((dir + "new.bin").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // An existing name throws and leaves its content as it was.
  EXPECT_THROW(cRealFile(dir + "new.bin", GENERIC_WRITE, CREATE_NEW), cString<String>);
  EXPECT_EQ(TestSupport::readFile(dir + "new.bin"), "xyz");
  // A dangling link: CREATE_NEW must refuse it rather than create the file it points at.
  ASSERT_EQ(::symlink((dir + "missing.bin").c_str(), (dir + "link.bin").c_str()), 0);
  EXPECT_THROW(cRealFile(dir + "link.bin", GENERIC_WRITE, CREATE_NEW), cString<String>);
  EXPECT_FALSE(TestSupport::fileExists(dir + "missing.bin"));
}

TEST(RealFile, MissingFileThrowsItsPath) {
  const std::string path = folder() + "missing.bin";
  try {
    cRealFile file(path, GENERIC_READ, OPEN_EXISTING);
    FAIL() << "no exception";
  } catch (const cString<String>& error) {
    EXPECT_EQ(error, "Can't open file \"" + path + "\".");
  }
  try {
    // A wide path gives the thrown text as a wide string.
    cRealFile file(WString(L"/nonexistent/x"), GENERIC_READ, OPEN_EXISTING);
    FAIL() << "no exception";
  } catch (const cString<WString>& error) {
    EXPECT_EQ(error, L"Can't open file \"/nonexistent/x\".");
  }
}

}  // namespace
