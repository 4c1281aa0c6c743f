// The walk over an image file's chunks that refuses huge sides before any
// decoder allocates for them.
#include <gtest/gtest.h>
#include <zlib.h>

#include <memory>
#include <string>

#include "image_chunks.h"
#include "resource/image.h"
#include "test_images.h"

namespace {

using TestSupport::appendChunk;
using TestSupport::be32;

// Colour type RGBA at 8 bits, deflate, no interlacing.
const std::string kRgba8{8, 6, 0, 0, 0};

// The compressed pixel data of one unfiltered row of `width` RGBA pixels.
std::string pixelRow(UInt width) {
  const std::string raw = '\0' + std::string(static_cast<std::size_t>(width) * 4, '\x55');
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(&packed[0]), &size, reinterpret_cast<const Bytef*>(raw.data()),
            static_cast<uLong>(raw.size()), 9);
  packed.resize(size);
  return packed;
}

// An MNG whose first embedded image (3 x 1) is whole, then a second image
// of the given sides with the same row of data, then the MNG's end.
std::string mngWithSecondImage(UInt width, UInt height) {
  std::string mng("\x8AMNG\r\n\x1A\n", 8);
  appendChunk(mng, "MHDR", be32(3) + be32(1) + be32(1) + be32(0) + be32(0) + be32(0) + be32(1));
  appendChunk(mng, "IHDR", be32(3) + be32(1) + kRgba8);
  appendChunk(mng, "IDAT", pixelRow(3));
  appendChunk(mng, "IEND", "");
  appendChunk(mng, "IHDR", be32(width) + be32(height) + kRgba8);
  appendChunk(mng, "IDAT", pixelRow(3));
  appendChunk(mng, "IEND", "");
  appendChunk(mng, "MEND", "");
  return mng;
}

// A 1 x 1 PNG followed, after its end, by a header claiming huge sides.
std::string pngWithHeaderAfterItsEnd() {
  std::string png("\x89PNG\r\n\x1A\n", 8);
  appendChunk(png, "IHDR", be32(1) + be32(1) + kRgba8);
  appendChunk(png, "IDAT", pixelRow(1));
  appendChunk(png, "IEND", "");
  appendChunk(png, "IHDR", be32(1073741827) + be32(1) + kRgba8);
  return png;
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
