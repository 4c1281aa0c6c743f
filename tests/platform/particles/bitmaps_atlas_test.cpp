// Particle bitmaps atlas files: the name hash, lookups, and the reader's
// refusals of damaged files.
#include <gtest/gtest.h>

#include <cmath>

#include "effect_builder.h"

namespace {

using namespace PyroTest;

// Returns the reader's exception text, or an empty string when the bytes are accepted; the path
// given here appears in every message.
std::string errorOf(const std::vector<std::uint8_t>& bytes) {
  try {
    readBitmapsAtlas(bytes.data(), bytes.size(), "particles/test.pba");
  } catch (const CPyroException& error) {
    return error.what();
  }
  return "";
}

BitmapsAtlas tinyAtlas() {
  BitmapsAtlas atlas;
  atlas.width = 2;
  atlas.height = 1;
  // 2 by 1 pixels at 4 bytes each; the two rects split the atlas into a left half and a right
  // half.
  atlas.pixels = {255, 0, 0, 255, 0, 0, 255, 128};
  atlas.rects = {{0.0f, 0.0f, 0.5f, 1.0f}, {0.5f, 0.0f, 1.0f, 1.0f}};
  // Each entry holds a name hash, a starting rect and a frame count: left uses rect 0 alone, and
  // both uses rects 0 and 1.
  atlas.entries = {{hashName("left"), 0, 1}, {hashName("both"), 0, 2}};
  return atlas;
}

TEST(BitmapsAtlas, NamesHashAsSignedBytes) {
  EXPECT_EQ(hashName(""), 0u);
  // One step of the hash over the byte 'a' (97) and over 0xE9 taken as -23.
  const auto oneByte = [](std::uint32_t h) {
    h += h << 10;
    h ^= h >> 6;
    h += h << 3;
    h ^= h >> 11;
    h += h << 15;
    return h;
  };
  EXPECT_EQ(hashName("a"), oneByte(97u));
  // Bytes enter the hash sign-extended, so 0xE9 mixes in as -23 and gives a different result from
  // mixing 0xE9 as unsigned.
  EXPECT_EQ(hashName("\xE9"), oneByte(static_cast<std::uint32_t>(-23)));
  EXPECT_NE(hashName("\xE9"), oneByte(0xE9u));
}

TEST(BitmapsAtlas, PicturesAreFoundInUnsignedHashOrder) {
  BitmapsAtlas atlas = tinyAtlas();
  // The reader accepts 5 before 0x80000000, so it compares hashes unsigned; compared signed,
  // 0x80000000 would have to come first.
  atlas.entries = {{5, 0, 1}, {0x80000000u, 1, 1}};
  const std::vector<std::uint8_t> bytes = writeBitmapsAtlas(atlas);
  const BitmapsAtlas read = readBitmapsAtlas(bytes.data(), bytes.size(), "a.pba");
  ASSERT_EQ(read.entries.size(), 2u);
  EXPECT_EQ(read.entries[0].hash, 5u);
  EXPECT_EQ(read.entries[1].hash, 0x80000000u);
}

TEST(BitmapsAtlas, WrittenAtlasesReadBackWithEveryPictureAndPixel) {
  const BitmapsAtlas atlas = tinyAtlas();
  const std::vector<std::uint8_t> bytes = writeBitmapsAtlas(atlas);
  const BitmapsAtlas read = readBitmapsAtlas(bytes.data(), bytes.size(), "a.pba");
  ASSERT_NE(read.find("both"), nullptr);
  EXPECT_EQ(read.find("both")->frames, 2u);
  ASSERT_NE(read.find("left"), nullptr);
  EXPECT_EQ(read.find("left")->frames, 1u);
  EXPECT_EQ(read.find("absent"), nullptr);
  EXPECT_EQ(read.rects[1].u0, 0.5f);
  EXPECT_EQ(read.width, 2u);
  EXPECT_EQ(read.pixels, atlas.pixels);
}

TEST(BitmapsAtlas, DamagedFilesAreRefusedNamingTheFile) {
  const auto written = [](void (*change)(BitmapsAtlas&)) {
    BitmapsAtlas atlas = tinyAtlas();
    change(atlas);
    return writeBitmapsAtlas(atlas);
  };
  std::vector<std::uint8_t> huge = writeBitmapsAtlas(tinyAtlas());
  // The first four bytes hold the entry count; setting all of them to 0xFF makes it 4294967295.
  huge[0] = huge[1] = huge[2] = huge[3] = 0xFF;
  std::vector<std::uint8_t> unsorted = writeBitmapsAtlas(tinyAtlas());
  // Swaps the two 12-byte spans after the count, which the case expects to put the second entry
  // before the first.
  std::swap_ranges(unsorted.begin() + 4, unsorted.begin() + 16, unsorted.begin() + 16);
  const std::vector<std::uint8_t> whole = writeBitmapsAtlas(tinyAtlas());
  // Each case gives the change, the bytes to read and the detail expected after the file's name.
  // The 8 expected pixel bytes come from 2 by 1 pixels at 4 bytes each, and a start of 0xFFFFFFFF
  // must be refused just as a start of 1 with 2 frames is.
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* error;
  } cases[] = {
      {"empty", {}, "cut short"},
      {"entry count beyond the bytes", huge, "4294967295 entries cannot fit the"},
      {"unsorted", unsorted, "entries are not sorted by unique hashes"},
      {"repeated hash",
       written([](BitmapsAtlas& a) { a.entries = {{7, 0, 1}, {7, 1, 1}}; }),
       "entries are not sorted by unique hashes"},
      {"frames beyond the rects", written([](BitmapsAtlas& a) { a.entries = {{7, 1, 2}}; }),
       "a picture's frames run past the 2 rects"},
      {"first beyond the rects", written([](BitmapsAtlas& a) { a.entries = {{7, 0xFFFFFFFFu, 2}}; }),
       "a picture's frames run past the 2 rects"},
      {"rect outside", written([](BitmapsAtlas& a) { a.rects[0].v1 = 1.5f; }), "a rect lies outside 0..1"},
      {"rect not a number", written([](BitmapsAtlas& a) { a.rects[0].u0 = std::nanf(""); }),
       "a rect lies outside 0..1"},
      {"zero width", written([](BitmapsAtlas& a) { a.width = 0; }), "size 0 x 1 is not 1 to 8192 pixels a side"},
      {"pixels missing", std::vector<std::uint8_t>(whole.begin(), whole.end() - 1), "holds 7 pixel bytes for 8"},
      {"pixels too many", written([](BitmapsAtlas& a) { a.pixels.push_back(0); }), "holds 9 pixel bytes for 8"},
  };
  for (const auto& c : cases) {
    // rfind at position 0 checks only that the message starts with this text, so trailing detail
    // is allowed.
    const std::string expected = std::string("Corrupted bitmaps atlas 'particles/test.pba': ") + c.error;
    EXPECT_EQ(errorOf(c.bytes).rfind(expected, 0), 0u) << c.name << ": " << errorOf(c.bytes);
  }
}

}  // namespace
