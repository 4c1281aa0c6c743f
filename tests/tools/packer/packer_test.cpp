// The packer deflates what shrinks well and stores what barely does (PNG
// data, compressed sounds); both kinds read back unchanged.
#include <gtest/gtest.h>
#include <minizip/unzip.h>

#include <cstdlib>
#include <random>
#include <string>

#include "test_support.h"

namespace {

// Bytes from a generator with a fixed seed, so every run packs the same data that deflate cannot
// shrink.
std::string noise(std::size_t size) {
  std::mt19937 random(7);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

// Nine tenths noise: deflate saves about a tenth, as with a PNG.
std::string mostlyNoise() { return noise(9000) + std::string(1000, 'x'); }

std::string text() {
  std::string bytes;
  // 400 lines that differ only in their number, so deflate shrinks them far more than the noise
  // cases.
  for (int i = 0; i < 400; ++i) bytes += "<item id=\"" + std::to_string(i) + "\" speed=\"1.5\"/>\n";
  return bytes;
}

TEST(Packer, StoresWhatBarelyShrinksAndDeflatesTheRest) {
  const std::string source = TestSupport::freshDir("packer_source");
  const struct {
    const char* name;
    std::string bytes;
    // The compression method the entry must have: 0 means stored, which is also expected for the
    // empty file.
    int method;
  } cases[] = {{"gfx/picture.png", noise(20000), 0},
               {"sfx/sound.ogg", mostlyNoise(), 0},
               {"game/table.xml", text(), Z_DEFLATED},
               {"empty.txt", "", 0}};
  for (const auto& item : cases) TestSupport::writeFile(source + item.name, item.bytes);
  const std::string pack = TestSupport::freshDir("packer_output") + "test.pack";
  const std::string command = std::string(PACKER) + " " + pack + " " + source +
                              " gfx/picture.png sfx/sound.ogg game/table.xml empty.txt";
  // The packer takes the pack path, then the source folder, then each name relative to it; a
  // nonzero exit fails the test.
  ASSERT_EQ(std::system(command.c_str()), 0);

  unzFile zip = unzOpen(pack.c_str());
  ASSERT_NE(zip, nullptr);
  for (const auto& item : cases) {
    SCOPED_TRACE(item.name);
    ASSERT_EQ(unzLocateFile(zip, item.name, 1), UNZ_OK);
    int method = -1, level = -1;
    // Raw mode is off, so reads inflate deflated entries; the method reports how the entry was
    // written.
    ASSERT_EQ(unzOpenCurrentFile2(zip, &method, &level, 0), UNZ_OK);
    EXPECT_EQ(method, item.method);
    // One byte more than expected, so an entry that is too long shows as a mismatch instead of
    // being cut off; for the empty file the buffer is one byte.
    std::string back(item.bytes.size() + 1, '\0');
    const int got = unzReadCurrentFile(zip, &back[0], static_cast<unsigned>(back.size()));
    EXPECT_EQ(unzCloseCurrentFile(zip), UNZ_OK);
    // A negative count is a minizip error code, so the check comes before the resize.
    ASSERT_GE(got, 0);
    back.resize(static_cast<std::size_t>(got));
    EXPECT_EQ(back, item.bytes);
  }
  unzClose(zip);
}

}  // namespace
