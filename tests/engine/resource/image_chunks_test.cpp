// The walk over an image file's chunks that refuses huge sides before any
// decoder allocates for them, and the damaged JNG and MNG files it and the
// decoder's memory budget refuse.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "image_chunks.h"
#include "resource/image.h"
#include "test_images.h"

namespace {

using TestSupport::be16;
using TestSupport::be32;
using TestSupport::chunk;
using TestSupport::embeddedImage;
using TestSupport::mngHeader;
using TestSupport::mngNoDelay;
using TestSupport::mngOf;

// An MNG whose first embedded image (3 x 1) is whole, then a second image
// of the given sides with the same row of data, then the MNG's end.
std::string mngWithSecondImage(UInt width, UInt height) {
  const std::string image = embeddedImage(3, 1);
  // The header is the first 25 bytes of the image: 4 of length, 4 of type,
  // 13 of data, 4 of check sum.
  return mngOf(chunk("MHDR", be32(3) + be32(1) + be32(1) + be32(0) + be32(0) + be32(0) + be32(1)) + image +
               chunk("IHDR", be32(width) + be32(height) + image.substr(16, 5)) + image.substr(25));
}

// A 1 x 1 PNG followed, after its end, by a header claiming huge sides.
std::string pngWithHeaderAfterItsEnd() {
  return std::string("\x89PNG\r\n\x1A\n", 8) + embeddedImage(1, 1) +
         chunk("IHDR", be32(1073741827) + be32(1) + std::string{8, 6, 0, 0, 0});
}

std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int value : values) out.push_back(static_cast<char>(value));
  return out;
}
std::string defi(UInt id, bool concrete = false) {
  return chunk("DEFI", be16(static_cast<std::uint16_t>(id)) + (concrete ? bytes({0, 1}) : std::string()));
}
// An object of one colour, no data.
std::string basi(UInt width, UInt height, int depth, int colourType) {
  return chunk("BASI",
               be32(width) + be32(height) + bytes({depth, colourType, 0, 0, 0}) + std::string(8, '\0') + "\x01") +
         chunk("IEND");
}
std::string magn(std::uint16_t first, std::uint16_t last, std::uint16_t x, std::uint16_t y) {
  return chunk("MAGN", be16(first) + be16(last) + bytes({1}) + be16(x) + be16(y) + be16(x) + be16(x) + be16(y) +
                           be16(y) + bytes({1}));
}
template <class Make>
std::string repeated(UInt count, Make make) {
  std::string out;
  for (UInt i = 1; i <= count; ++i) out += make(i);
  return out;
}

String sidesError(const std::string& file) {
  try {
    Engine::checkImageSides(file.data(), static_cast<UInt>(file.size()));
  } catch (const char* error) {
    return error;
  }
  return "";
}

}  // namespace

// An MNG holds many images: the first one's IEND does not end the file, and
// a second image claiming 3 x 117440513 (gigabytes for libmng to allocate
// and fill) or 1073741827 x 1 (a row whose size wraps, so libmng writes past
// its buffer) is refused by the walk, before any decoder sees it; the
// decoder then gives the same text. A small second image, and anything after
// a PNG's end, pass.
TEST(ImageChunks, AnMngIsWalkedToItsEndAndItsLaterImagesChecked) {
  const struct {
    std::string file;
    const char* error;
    const char* what;
  } cases[] = {
      {mngWithSecondImage(3, 117440513), "Image too large.", "MNG, second image 3 x 117440513"},
      {mngWithSecondImage(1073741827, 1), "Image too large.", "MNG, second image 1073741827 x 1"},
      {mngWithSecondImage(2, 2), "", "MNG, second image 2 x 2"},
      {pngWithHeaderAfterItsEnd(), "", "PNG, a header after its end"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Decoding a harmful file that the walk let through would crash or take
    // gigabytes: stop at the walk's answer.
    ASSERT_EQ(sidesError(c.file), c.error);
    if (*c.error == '\0') continue;
    UInt width = 0, height = 0;
    std::unique_ptr<std::uint8_t[]> pixels;
    try {
      Engine::decodeMngImage(c.file.data(), static_cast<UInt>(c.file.size()), width, height, pixels);
      ADD_FAILURE() << "decoded as " << width << " x " << height;
    } catch (const char* error) {
      EXPECT_STREQ(error, c.error);
    }
  }
}

namespace {

struct DamagedMng {
  const char* name;
  std::string file;
  std::string error;  // empty when the file decodes
};

// Before the walk refused them and libmng had a budget, each of these
// crashed libmng, kept it looping for minutes or had it allocate gigabytes.
std::vector<DamagedMng> damagedMngs() {
  auto refusedChunk = [](const char* type) {
    return "Not a picture the game reads: it holds an MNG " + std::string(type) + " chunk.";
  };
  return {
      {"ZeroHeightThenAnImage", TestSupport::mngWithImageOfHeight0(), "Image has a side of 0."},
      {"ZeroFrame", mngOf(mngHeader(0, 0) + embeddedImage(1, 1)), "Image has a side of 0."},
      {"MagnifiedPast32Bits", mngOf(mngHeader(3, 1) + defi(1) + embeddedImage(3, 1) + magn(1, 1, 21846, 65535)),
       refusedChunk("MAGN")},
      {"Magnified256Times", mngOf(mngHeader(256, 256) + defi(1) + embeddedImage(256, 256) + magn(1, 1, 256, 256)),
       refusedChunk("MAGN")},
      {"MagnifiedBeforeAnyObject", mngOf(mngHeader(1, 1) + magn(0, 65535, 2, 2) + embeddedImage(1, 1)),
       refusedChunk("MAGN")},
      {"NestedLoops", TestSupport::mngOfNestedLoops(), refusedChunk("LOOP")},
      {"TermRepeats",
       mngOf(mngHeader(1, 1) + mngNoDelay() + chunk("TERM", bytes({3, 0}) + be32(0) + be32(0x7FFFFFFF)) +
             embeddedImage(1, 1)),
       refusedChunk("TERM")},
      {"ShowWraps",
       mngOf(mngHeader(1, 1) + defi(1) + embeddedImage(1, 1) + chunk("SHOW", be16(1) + be16(32767) + bytes({0}))),
       refusedChunk("SHOW")},
      {"MoveEveryId",
       mngOf(mngHeader(1, 1) + defi(1) + embeddedImage(1, 1) +
             chunk("MOVE", be16(0) + be16(65535) + bytes({0}) + be32(0) + be32(0))),
       refusedChunk("MOVE")},
      {"ClipEveryId",
       mngOf(mngHeader(1, 1) + defi(1) + embeddedImage(1, 1) +
             chunk("CLIP", be16(0) + be16(65535) + bytes({0}) + be32(0) + be32(0) + be32(0) + be32(0))),
       refusedChunk("CLIP")},
      {"TwentyFourObjectsOf4096",
       mngOf(mngHeader(4096, 4096) + mngNoDelay() +
             repeated(24, [](UInt id) { return defi(id) + basi(4096, 4096, 16, 6); })),
       "Image holds too many or too large images."},
      {"FortyClones",
       mngOf(mngHeader(4096, 4096) + mngNoDelay() + defi(1) + basi(4096, 4096, 16, 6) +
             repeated(40, [](UInt id) { return chunk("CLON", be16(1) + be16(id + 1) + bytes({0})); })),
       refusedChunk("CLON")},
      {"SixteenPromotions",
       mngOf(mngHeader(4096, 4096) + mngNoDelay() +
             repeated(16,
                      [](UInt id) {
                        return defi(id, true) + basi(4096, 4096, 8, 0) + chunk("DHDR", be16(id) + bytes({1, 7})) +
                               chunk("PROM", bytes({6, 16, 0})) + chunk("IEND");
                      })),
       refusedChunk("DHDR")},
      {"ManySmallImages",
       mngOf(mngHeader(1, 1) + repeated(Engine::kMaxImageObjects + 1, [](UInt) { return embeddedImage(1, 1); })),
       "Image holds too many or too large images."},
      // Within every rule of the walk, but its one image needs 64 MiB for
      // a picture of one pixel.
      {"FrameOfOnePixelImageOf4096", mngOf(mngHeader(1, 1) + mngNoDelay() + basi(4096, 4096, 8, 6)),
       "Image needs more memory to decode than its size allows."},
      // Two frames of no delay, each an image smaller than the frame.
      {"TwoImagesInALargerFrame",
       mngOf(mngHeader(4, 4) + mngNoDelay() + defi(1) + embeddedImage(2, 2) + embeddedImage(3, 1)), ""},
  };
}

void PrintTo(const DamagedMng& shape, std::ostream* out) { *out << shape.name; }

class ImageChunksDamagedMng : public ::testing::TestWithParam<DamagedMng> {};

// Each damaged shape is refused with its text before it reaches the canvas,
// or decodes to its frame; none crashes, loops or takes more than the
// picture and a few megabytes.
TEST_P(ImageChunksDamagedMng, IsRefusedOrDecodedWithinItsBudget) {
  const DamagedMng& c = GetParam();
  UInt width = 0, height = 0;
  std::unique_ptr<std::uint8_t[]> pixels;
  try {
    Engine::decodeMngImage(c.file.data(), static_cast<UInt>(c.file.size()), width, height, pixels);
    EXPECT_EQ("", c.error) << "decoded as " << width << " x " << height;
  } catch (const char* error) {
    EXPECT_EQ(error, c.error);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ImageChunksDamagedMng, ::testing::ValuesIn(damagedMngs()),
                         [](const ::testing::TestParamInfo<DamagedMng>& info) { return std::string(info.param.name); });

}  // namespace
