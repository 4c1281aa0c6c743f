// Files read front to back in pieces, and whole files read only when they
// are no larger than their content can need.
#include "files/file_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "files/file.h"
#include "files/file_reader.h"
#include "files_fixture.h"
#include "test_support.h"

using namespace Engine;

namespace {

std::string counting(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 31 + i / 256);
  return bytes;
}

// Pieces within and across the buffer, passing over more than it holds.
TEST(FileReaderTest, ReadsPiecesAndPassesOverTheRest) {
  const std::string bytes = counting(300000);
  FilesTest::cCountedFile file(bytes);
  file.seek(1234, 0);
  cFileReader reader(file);
  EXPECT_EQ(reader.size(), bytes.size());
  char piece[100];
  const struct {
    std::uint64_t skip;
    std::size_t read;
  } steps[] = {{0, 8}, {10, 100}, {65400, 100}, {200000, 50}};
  std::size_t at = 0;
  for (const auto& step : steps) {
    EXPECT_TRUE(reader.skip(step.skip));
    at += step.skip;
    ASSERT_TRUE(reader.read(piece, step.read));
    EXPECT_EQ(std::string(piece, step.read), bytes.substr(at, step.read));
    at += step.read;
    EXPECT_EQ(reader.position(), at);
  }
  // Passed over, never read: three buffers' worth at most.
  EXPECT_LT(file.bytesRead(), 3 * 65536);
  EXPECT_FALSE(reader.read(piece, static_cast<std::size_t>(reader.left()) + 1));
  EXPECT_EQ(reader.position(), at);
  EXPECT_FALSE(reader.skip(reader.left() + 1));
  EXPECT_EQ(reader.left(), 0u);
}

// A file no larger than the slack is read whole without asking what its
// content needs; a larger one only when its content can need it. A file
// larger than that is refused after its headers, and nothing else of it is
// read.
TEST(FileBytesTest, AFileLargerThanItsContentCanNeedIsNotRead) {
  const std::uint64_t slack = 1000;
  const struct {
    const char* what;
    std::size_t size;
    std::uint64_t content;
    FileBytes result;
    bool asked;
  } cases[] = {
      {"within the slack", 1000, 0, FileBytes::read, false},
      {"as large as its content and the slack", 5000, 4000, FileBytes::read, true},
      {"one byte more", 5001, 4000, FileBytes::larger, true},
      {"far larger", 200000, 10, FileBytes::larger, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FilesTest::cCountedFile file(counting(c.size));
    bool asked = false;
    const auto content = [&](cFileReader& reader) {
      asked = true;
      char header[16];
      EXPECT_TRUE(reader.read(header, sizeof header));
      return c.content;
    };
    std::vector<std::uint8_t> bytes{1, 2, 3};
    EXPECT_EQ(readFileBytesWithin(file, bytes, content, slack), c.result);
    EXPECT_EQ(asked, c.asked);
    if (c.result == FileBytes::read) {
      EXPECT_EQ(std::string(bytes.begin(), bytes.end()), counting(c.size));
    } else {
      EXPECT_TRUE(bytes.empty());
      EXPECT_LE(file.bytesRead(), static_cast<Int>(std::min<std::size_t>(c.size, 65536)));
    }
  }
}

// A size has the file system's width: a file of 4 GiB and a byte is not
// taken for one of a byte, and no reader allocates for it. A whole file
// must come in one read.
TEST(FileBytesTest, AFileOfFourGiBAndAByteIsNotRead) {
  const FilesTest::Folders folders = FilesTest::makeFolders("filebytes_huge");
  TestSupport::writeSparseFile(folders.data + "huge.bin", (std::uint64_t{1} << 32) + 1);
  const auto files = FilesTest::makeFileManager(folders);
  std::vector<std::uint8_t> bytes{1, 2, 3};
  EXPECT_FALSE(readFileBytes("huge.bin", bytes));
  EXPECT_TRUE(bytes.empty());
  bytes = {1, 2, 3};
  const auto nothing = [](cFileReader&) { return std::uint64_t{0}; };
  EXPECT_EQ(readFileBytesWithin("huge.bin", bytes, nothing), FileBytes::larger);
  EXPECT_TRUE(bytes.empty());
}

}  // namespace
