// The walk over an image file's chunks that refuses huge sides before any
// decoder allocates for them, the damaged JNG and MNG files it and the
// decoder's budgets for memory and work refuse, and the animations whose
// first frame passes.
#include "image_chunks.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "files/file_reader.h"
#include "files_fixture.h"
#include "image_content.h"
#include "mng_stream.h"
#include "resource/hold_budget.h"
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

// A frame's pixels as B, G, R, A words (0xAARRGGBB), row by row.
using Frame = std::vector<std::uint32_t>;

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

// The header of a JNG image of the colour type given (8 grey, 10 colour, 12
// grey with an alpha channel in JPEG data of its own).
std::string jngHeader(UInt width, UInt height, int colourType = 8) {
  const int alphaDepth = colourType >= 12 ? 8 : 0;
  return chunk("JHDR", be32(width) + be32(height) + bytes({colourType, 8, 8, 0, alphaDepth, alphaDepth, 0, 0}));
}
std::string jngOf(const std::string& chunks) { return std::string("\x8BJNG\r\n\x1A\n", 8) + chunks + chunk("IEND"); }
std::string greyJng(UInt width, UInt height, const std::string& jpeg) {
  return jngOf(jngHeader(width, height) + chunk("JDAT", jpeg));
}
// A JNG of the JPEG's shape, its data in JDAT chunks of `piece` bytes.
constexpr std::size_t kOneChunk = ~std::size_t{0};
std::string jngOf(const TestSupport::JpegShape& shape, std::size_t piece = 1u << 16) {
  const std::string jpeg = TestSupport::jpegOf(shape);
  std::string data;
  for (std::size_t at = 0; at < jpeg.size(); at += piece) data += chunk("JDAT", jpeg.substr(at, piece));
  return jngOf(jngHeader(shape.width, shape.height, shape.bands.front().size() == 1 ? 8 : 10) + data);
}

// JPEG shapes of a JNG.
TestSupport::JpegShape greyJpeg(UInt side) {
  TestSupport::JpegShape shape;
  shape.width = shape.height = side;
  return shape;
}
// An alpha channel of full opacity.
TestSupport::JpegShape opaque(UInt side) {
  TestSupport::JpegShape shape = greyJpeg(side);
  shape.bands = {{0xFF}};
  return shape;
}
// A progressive grey JPEG of one scan: the DC coefficients, the others 0.
TestSupport::JpegShape dcScans(UInt side, unsigned scanCount, bool emptyCopies) {
  TestSupport::JpegShape shape = greyJpeg(side);
  shape.scans = {{{0}, 0, 0, 0, 0}};
  shape.scanCount = scanCount;
  shape.emptyCopies = emptyCopies;
  return shape;
}
// Two bands, grey 0x40 over 0xC0.
TestSupport::JpegShape twoGreyBands(UInt side) {
  TestSupport::JpegShape shape = greyJpeg(side);
  shape.bands = {{0x40}, {0xC0}};
  return shape;
}
// The same in colour, every component sampled as finely as the others.
TestSupport::JpegShape twoBandsInColour(UInt width, UInt height) {
  TestSupport::JpegShape shape;
  shape.width = width;
  shape.height = height;
  shape.bands = {{0x40, 0x40, 0x40}, {0xC0, 0xC0, 0xC0}};
  shape.sampling = {{1, 1}, {1, 1}, {1, 1}};
  return shape;
}
// 34 scans of successive approximation, as `jpegtran -scans` rewrites a
// colour JPEG: the DC coefficients, then the others of each component from
// their tenth bit down to their first, one bit a scan.
TestSupport::JpegShape thirtyFourScans(UInt width, UInt height) {
  TestSupport::JpegShape shape = twoBandsInColour(width, height);
  shape.scans = {{{0, 1, 2}, 0, 0, 0, 0}};
  for (int component = 0; component < 3; ++component) {
    shape.scans.push_back({{component}, 1, 63, 0, 10});
    for (int bit = 10; bit > 0; --bit) shape.scans.push_back({{component}, 1, 63, bit, bit - 1});
  }
  return shape;
}
// A shape changed in one way.
TestSupport::JpegShape progressive(TestSupport::JpegShape shape) {
  shape.progressive = true;
  return shape;
}
TestSupport::JpegShape withNoise(TestSupport::JpegShape shape) {
  shape.noise = true;
  return shape;
}
TestSupport::JpegShape restartingAtEachBlock(TestSupport::JpegShape shape) {
  shape.restartInterval = 1;
  return shape;
}
TestSupport::JpegShape codedArithmetically(TestSupport::JpegShape shape) {
  shape.arithmetic = true;
  return shape;
}
// Its scans of the one grey component made scans of the three of a colour
// JPEG.
// `count` marker segments of `size` bytes each (a comment for 0xFE) after
// those the shape has.
TestSupport::JpegShape withMarkers(TestSupport::JpegShape shape, int code, std::size_t size, unsigned count = 1) {
  for (unsigned i = 0; i < count; ++i) shape.markers.emplace_back(code, std::string(size, static_cast<char>('a' + i)));
  return shape;
}
// The largest EXIF block.
TestSupport::JpegShape withFullExifBlock(TestSupport::JpegShape shape) {
  shape.markers.emplace_back(0xE1, TestSupport::fullExifBlock());
  return shape;
}
// A segment of Huffman tables of `count` times the same DC table (29 bytes
// each), which libjpeg reads whole; the JPEG's own tables come after it.
TestSupport::JpegShape withTables(TestSupport::JpegShape shape, unsigned count) {
  const std::string table = bytes({0x00, 0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  std::string tables;
  for (unsigned i = 0; i < count; ++i) tables += table;
  shape.markers.emplace_back(0xC4, tables);
  return shape;
}
// The JPEG with fill bytes (0xFF, which may come before any marker) before
// its scan: `before` of them, then a comment of four bytes when `after` is
// not 0, then `after` more.
std::string withFillBytes(const std::string& jpeg, std::size_t before, std::size_t after = 0) {
  const std::size_t scan = jpeg.find("\xFF\xDA");
  std::string fill(before, '\xFF');
  if (after > 0) fill += bytes({0xFF, 0xFE, 0, 6, 'f', 'i', 'l', 'l'}) + std::string(after, '\xFF');
  return jpeg.substr(0, scan) + fill + jpeg.substr(scan);
}
// A grey JNG of the JPEG's data in JDAT chunks of the sizes given, the last
// of them holding what is left.
std::string jngInChunks(UInt side, const std::string& jpeg, const std::vector<std::size_t>& sizes) {
  std::string data;
  std::size_t at = 0;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const std::size_t size = i + 1 < sizes.size() ? sizes[i] : jpeg.size() - at;
    data += chunk("JDAT", jpeg.substr(at, size));
    at += size;
  }
  return jngOf(jngHeader(side, side) + data);
}
// JDAT chunks of 65,500 bytes (all that libmng's buffer holds), 65,500,
// 13,158, 65,536 and 4,161 bytes: 213,855 bytes of JPEG data.
const std::vector<std::size_t> kChunksPastTheBuffers = {65500, 65500, 13158, 65536, 4161};
constexpr std::size_t kJpegPastTheBuffers = 213855;
// A JPEG of two grey bands in those chunks, its scan after a run of fill
// bytes that ends a little into the third chunk, a comment and another run
// of fill bytes: the third chunk comes when the decompressor's buffer has
// room for a part of it only, and libjpeg reads that part and then waits.
std::string fillBytesPastTheBuffers() {
  const std::string jpeg = TestSupport::jpegOf(twoGreyBands(64));
  const std::size_t before = 131100 - jpeg.find("\xFF\xDA");
  return jngInChunks(64, withFillBytes(jpeg, before, kJpegPastTheBuffers - jpeg.size() - before - 8),
                     kChunksPastTheBuffers);
}
// The same data in one run of fill bytes, more than the decompressor's
// buffer holds.
std::string oneRunOfFillBytesPastTheBuffers() {
  const std::string jpeg = TestSupport::jpegOf(twoGreyBands(64));
  return jngInChunks(64, withFillBytes(jpeg, kJpegPastTheBuffers - jpeg.size()), kChunksPastTheBuffers);
}
TestSupport::JpegShape inColour(TestSupport::JpegShape shape) {
  const TestSupport::JpegShape colour = twoBandsInColour(shape.width, shape.height);
  shape.bands = colour.bands;
  shape.sampling = colour.sampling;
  for (TestSupport::JpegScan& scan : shape.scans) scan.components = {0, 1, 2};
  return shape;
}
// A picture of two bands, grey 0x40 over 0xC0, as libmng draws it.
Frame twoBands(UInt width, UInt height) {
  Frame frame(std::size_t{width} * height, 0xFF404040u);
  std::fill(frame.begin() + frame.size() / 2, frame.end(), 0xFFC0C0C0u);
  return frame;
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
  Frame frame = {};   // what it decodes to, when it does and says
};

// The 2 x 2 frame of two 2 x 2 images, red then blue, 1 tick apart, the
// whole repeated for ever: what ImageMagick's `convert -delay 10 a.png
// b.png anim.mng` writes, byte for byte but for the time stamps.
std::string twoFramesAsImageMagickWrites() {
  auto paletted = [](const char* colour) {
    return chunk("IHDR", be32(2) + be32(2) + bytes({1, 3, 0, 0, 0})) + chunk("PLTE", std::string(colour, 3)) +
           chunk("IDAT", bytes({0x08, 0xD7, 0x63, 0x60, 0x80, 0x00, 0x00, 0x00, 0x08, 0x00, 0x01})) + chunk("IEND");
  };
  return mngOf(chunk("MHDR", be32(2) + be32(2) + be32(10) + be32(0) + be32(0) + be32(0) + be32(3)) +
               chunk("TERM", bytes({3, 0}) + be32(1) + be32(0x7FFFFFFF)) + chunk("sRGB", bytes({0})) +
               paletted("\xFF\x00\x00") + paletted("\x00\x00\xFF"));
}

// A frame of 100 ticks, so libmng stops after the first.
std::string mngDelay() { return chunk("FRAM", bytes({1, 0, 2, 0, 0, 0}) + be32(100)); }

// The file with the check sum of its first chunk of the type made wrong.
std::string withWrongCheckSum(std::string file, const char* type) {
  const std::size_t at = file.find(type);
  const auto* length = reinterpret_cast<const std::uint8_t*>(file.data() + at - 4);
  file[at + 4 + Engine::readBe32(length)] ^= 1;
  return file;
}

// Before the walk refused them and libmng had budgets for memory and work,
// each of these crashed libmng, kept it looping for minutes or had it
// allocate gigabytes.
std::vector<DamagedMng> damagedMngs() {
  auto refusedChunk = [](const char* type) {
    return "Not a picture the game reads: it holds an MNG " + std::string(type) + " chunk.";
  };
  const std::string overWork = "Image needs more work to decode than its size allows.";
  const std::string arithmeticCoded = "JNG image's JPEG data are arithmetic-coded; a JNG's are Huffman-coded.";
  const std::string cutShort = "JNG image's JPEG data cut short.";
  const std::string jpeg = TestSupport::jpegOf(8, 8, {0x80});
  const std::string halfJpeg = jpeg.substr(0, jpeg.size() / 2);
  const Frame red(4, 0xFFFF0000u);
  // embeddedImage's colour as libmng draws it onto the zeroed canvas.
  const std::uint32_t grey = 0x55555555u;
  return {
      {"ZeroHeightThenAnImage", TestSupport::mngWithImageOfHeight0(), "Image has a side of 0."},
      {"ZeroFrame", mngOf(mngHeader(0, 0) + embeddedImage(1, 1)), "Image has a side of 0."},
      {"MagnifiedPast32Bits", mngOf(mngHeader(3, 1) + defi(1) + embeddedImage(3, 1) + magn(1, 1, 21846, 65535)),
       refusedChunk("MAGN")},
      {"Magnified256Times", mngOf(mngHeader(256, 256) + defi(1) + embeddedImage(256, 256) + magn(1, 1, 256, 256)),
       refusedChunk("MAGN")},
      {"MagnifiedBeforeAnyObject", mngOf(mngHeader(1, 1) + magn(0, 65535, 2, 2) + embeddedImage(1, 1)),
       refusedChunk("MAGN")},
      {"NestedLoops", TestSupport::mngOfNestedLoops(), "", {grey}},
      {"TermRepeats",
       mngOf(mngHeader(1, 1) + mngNoDelay() + chunk("TERM", bytes({3, 0}) + be32(0) + be32(0x7FFFFFFF)) +
             embeddedImage(1, 1)),
       "",
       {grey}},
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
      // Two frames of no delay, each an image smaller than the frame: the
      // 2 x 2 one placed at (1, 2), the 3 x 1 one at (0, 0).
      {"TwoImagesInALargerFrame",
       mngOf(mngHeader(4, 4) + mngNoDelay() + chunk("DEFI", be16(1) + bytes({0, 0}) + be32(1) + be32(2)) +
             embeddedImage(2, 2) + chunk("DEFI", be16(2) + bytes({0, 0}) + be32(0) + be32(0)) + embeddedImage(3, 1)),
       "",
       {grey, grey, grey, 0, 0, 0, 0, 0, 0, grey, grey, 0, 0, grey, grey, 0}},
      // libmng repaints the whole frame's background at each FRAM, and no
      // FRAM asks to wait.
      {"HundredEmptyFramesOf4096", TestSupport::mngOfEmptyFrames(4096, 100), overWork},
      {"TwentyThousandEmptyFramesOf4096", TestSupport::mngOfEmptyFrames(4096, 20000), overWork},
      {"ManyFramesOfNoDelayOf4096",
       mngOf(mngHeader(4096, 4096) +
             repeated(200,
                      [](UInt) {
                        return chunk("FRAM", bytes({3, 0, 2, 0, 0, 0}) + be32(0)) + embeddedImage(1, 1);
                      })),
       overWork},
      {"NestedLoopsOfNoDelayOf4096",
       mngOf(mngHeader(4096, 4096) + mngNoDelay() + chunk("LOOP", bytes({0}) + be32(0x7FFFFFFF)) +
             chunk("LOOP", bytes({1}) + be32(0x7FFFFFFF)) + chunk("FRAM", bytes({3})) + embeddedImage(1, 1) +
             chunk("ENDL", bytes({1})) + chunk("ENDL", bytes({0}))),
       ""},
      {"TermRepeatingAFrameOfNoDelayOf4096",
       mngOf(mngHeader(4096, 4096) + chunk("TERM", bytes({3, 0}) + be32(0) + be32(0x7FFFFFFF)) +
             chunk("FRAM", bytes({3, 0, 2, 0, 0, 0}) + be32(0)) + embeddedImage(1, 1)),
       ""},
      // A JNG whose progressive JPEG has many scans of a few bytes: libmng
      // ran a whole output pass after each.
      {"JngOf4096WithThreeHundredScans", greyJng(4096, 4096, TestSupport::jpegOf(4096, 4096, {0x80}, 300)), overWork},
      {"JngOf4096WithThreeThousandScans", greyJng(4096, 4096, TestSupport::jpegOf(4096, 4096, {0x80}, 3000)), overWork},
      {"JngOf1024WithTwentyThousandScans", greyJng(1024, 1024, TestSupport::jpegOf(1024, 1024, {0x80}, 20000)),
       overWork},
      // Each scan is counted at what it costs: a block visited, in an empty
      // scan as in one of a DC bit a block, costs about what 24 of its
      // coefficients do, a restart as much, a scan's setting up about 500.
      // Counted as one coefficient a block, such scans held a load for
      // seconds.
      {"JngOf1024WithSixHundredEmptyDcScans", jngOf(dcScans(1024, 601, true)), overWork},
      {"JngOf1024WithSixHundredDcScansOfABitABlock", jngOf(dcScans(1024, 601, false)), overWork},
      {"JngOf1024WithFortyDcScansOfARestartAtEachBlock", jngOf(restartingAtEachBlock(dcScans(1024, 40, true))),
       overWork},
      {"ColourJngOf1024WithTwoHundredDcScansOfItsThreeComponents", jngOf(inColour(dcScans(1024, 200, false))),
       overWork},
      {"JngOf8WithAHundredThousandEmptyScans", jngOf(dcScans(8, 100000, true)), overWork},
      // A JNG's JPEG data are Huffman-coded; an arithmetic decoder's work
      // follows no count of blocks or bytes.
      {"JngWhoseJpegIsArithmeticCoded", jngOf(codedArithmetically(greyJpeg(8))), arithmeticCoded},
      {"JngOf1024WithEightHundredEmptyArithmeticDcScans", jngOf(codedArithmetically(dcScans(1024, 800, true))),
       arithmeticCoded},
      // libjpeg reads a block cut between two chunks again from its start
      // with the next chunk: chunks of a byte read each block's bytes again
      // for each of them. Chunks of 100 bytes are read again little.
      {"JngOf128OfNoiseInChunksOfAByte", jngOf(withNoise(greyJpeg(128)), 1), overWork},
      {"JngOf128OfNoiseInChunksOf100Bytes", jngOf(withNoise(greyJpeg(128)), 100), ""},
      // Legal pictures are read whole: a JPEG rewritten into many scans of
      // successive approximation; a progressive one whose scan headers come
      // cut between chunks (the count read the fields of a scan whose header
      // libjpeg had not read whole, and crashed on its null components).
      {"ColourJngOf34ScansOfSuccessiveApproximation", jngOf(thirtyFourScans(480, 320)), "", twoBands(480, 320)},
      {"ProgressiveColourJngInChunksOfAByte", jngOf(progressive(twoBandsInColour(64, 64)), 1), "", twoBands(64, 64)},
      // A baseline JPEG in many chunks is read whole: libmng stopped after
      // the first of them to show the rows it had, and the picture ended
      // there.
      {"JngOf256InChunksOf64Bytes", jngOf(twoGreyBands(256), 64), "", twoBands(256, 256)},
      // Marker segments libjpeg passes over (comments, EXIF blocks) that run
      // past the 65,500 bytes libmng's buffer of JPEG data holds, in one
      // chunk: libmng made its buffer null and copied the rest of the chunk
      // to address 0. An image tool keeps a JPEG's EXIF block in one JDAT
      // chunk when it makes a JNG of it.
      {"JngWithACommentOf65500BytesInOneChunk", jngOf(withMarkers(twoGreyBands(64), 0xFE, 65500), kOneChunk), "",
       twoBands(64, 64)},
      {"JngWithTenCommentsOf7000BytesInOneChunk", jngOf(withMarkers(twoGreyBands(64), 0xFE, 7000, 10), kOneChunk),
       "", twoBands(64, 64)},
      {"ColourJngWithAFullExifBlockInOneChunk", jngOf(withFullExifBlock(twoBandsInColour(64, 64)), kOneChunk), "",
       twoBands(64, 64)},
      {"JngWhoseAlphaHasACommentOf65500BytesInOneChunk",
       jngOf(jngHeader(64, 64, 12) + chunk("JDAT", TestSupport::jpegOf(twoGreyBands(64))) +
             chunk("JDAA", TestSupport::jpegOf(withMarkers(opaque(64), 0xFE, 65500)))),
       "", twoBands(64, 64)},
      // libmng held a segment that libjpeg reads whole (up to 64 KiB) beside
      // the rest of a chunk, so a comment after it ran past its buffer in
      // chunks of any size; a segment longer than its buffer it refused.
      {"JngWithTablesOf60000BytesThenACommentInChunksOf32KiB",
       jngOf(withMarkers(withTables(twoGreyBands(64), 2068), 0xFE, 10000), 32768), "", twoBands(64, 64)},
      {"JngWithTablesOf65511BytesInChunksOf32KiB", jngOf(withTables(twoGreyBands(64), 2259), 32768), "",
       twoBands(64, 64)},
      // When the decompressor's buffer had no room for all of libmng's,
      // libmng kept the rest and moved it to its buffer's start, over
      // itself, when the next chunk came. A run of fill bytes that libjpeg
      // reads past is read; one longer than a buffer holds never ends for
      // libjpeg.
      {"JngOfFillBytesPastTheBuffersReadOn", fillBytesPastTheBuffers(), "", twoBands(64, 64)},
      {"JngOfOneRunOfFillBytesPastTheBuffers", oneRunOfFillBytesPastTheBuffers(), "Error mng_read."},
      // A JPEG whose end ends its chunk, then more JDAT chunks than the
      // buffers hold, the last ending as a JPEG does: libjpeg has its rows
      // and reads none of them.
      {"JngOfMoreChunksAfterItsJpegThanTheBuffersHold",
       jngOf(jngHeader(8, 8) + chunk("JDAT", jpeg) +
             repeated(3, [](UInt) { return chunk("JDAT", std::string(65500, 'z')); }) +
             chunk("JDAT", std::string(65498, 'z') + "\xFF\xD9")),
       "Error mng_read."},
      // libmng refuses a chunk over 16 MiB; a JPEG's data may be longer.
      {"JngWhoseJpegIsOneChunkOver16MiB", jngOf(withMarkers(twoGreyBands(64), 0xFE, 65533, 260), kOneChunk), "",
       twoBands(64, 64)},
      // JPEG data cut short are decoded to grey or black without a word;
      // bytes after the end marker say nothing of the picture.
      {"JngWhole", greyJng(8, 8, jpeg), "", Frame(64, 0xFF808080u)},
      {"JngWithBytesAfterTheJpegsEnd", greyJng(8, 8, jpeg + std::string(2, '\0')),
       "JNG image's JPEG data go on past their end marker."},
      // Once it had read a progressive JPEG to its end, libmng read a second
      // one that began with a chunk of its own, and stored its rows past the
      // picture's last.
      {"JngOfTwoProgressiveJpegsEachInAChunk",
       jngOf(jngHeader(48, 48) + chunk("JDAT", TestSupport::jpegOf(progressive(twoGreyBands(48)))) +
             chunk("JDAT", TestSupport::jpegOf(progressive(twoGreyBands(48))))),
       "JNG image's JPEG data go on past their end marker."},
      {"JngWithItsAlphaCutShortInAJdAAChunk",
       jngOf(jngHeader(8, 8, 12) + chunk("JDAT", jpeg) + chunk("JdAA", halfJpeg)), cutShort},
      {"JngCutShortInAnMngEndingWithoutIend", mngOf(mngHeader(8, 8) + jngHeader(8, 8) + chunk("JDAT", halfJpeg)),
       cutShort},
      // libmng checks no chunk's check sum: JPEG data whose sum is wrong,
      // in one chunk or in the pieces a chunk over 1 MiB is handed over in,
      // are read and drawn.
      {"JngWhoseJpegDataHaveAWrongCheckSum", withWrongCheckSum(greyJng(8, 8, jpeg), "JDAT"), "",
       Frame(64, 0xFF808080u)},
      {"JngWhoseJpegDataOver1MiBHaveAWrongCheckSum",
       withWrongCheckSum(jngOf(withMarkers(twoGreyBands(64), 0xFE, 65533, 20), kOneChunk), "JDAT"), "",
       twoBands(64, 64)},
      // Ordinary animations give their first frame.
      {"TwoFramesAsImageMagickWrites", twoFramesAsImageMagickWrites(), "", red},
      // Their second frame differs from the first.
      {"TermAroundAFrameWithADelay",
       mngOf(mngHeader(2, 2) + chunk("TERM", bytes({3, 0}) + be32(100) + be32(5)) + mngDelay() + embeddedImage(2, 2) +
             embeddedImage(2, 2, 0xAA)),
       "", Frame(4, grey)},
      {"LoopWithDelays",
       mngOf(mngHeader(2, 2) + chunk("LOOP", bytes({0}) + be32(3)) + mngDelay() + embeddedImage(2, 2) +
             embeddedImage(2, 2, 0xAA) + chunk("ENDL", bytes({0}))),
       "", Frame(4, grey)},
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
    if (c.frame.empty()) return;
    ASSERT_EQ(std::size_t{width} * height, c.frame.size());
    Frame frame(c.frame.size());
    for (std::size_t i = 0; i < frame.size(); ++i) {
      const std::uint8_t* p = pixels.get() + i * 4;
      frame[i] = std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
    }
    EXPECT_EQ(frame, c.frame);
  } catch (const char* error) {
    EXPECT_EQ(error, c.error);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ImageChunksDamagedMng, ::testing::ValuesIn(damagedMngs()),
                         [](const ::testing::TestParamInfo<DamagedMng>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

std::uint64_t contentOf(const std::string& file) {
  FilesTest::cCountedFile picture(file);
  Engine::cFileReader reader(picture);
  return Engine::pictureContentBytes(reader);
}

// Image data of `size` bytes stored, not compressed: as loosely as an
// encoder codes them.
std::string storedData(std::size_t size) {
  std::string rows(size, '\0');
  for (std::size_t i = 0; i < size; ++i) rows[i] = static_cast<char>(i * 131 + i / 7);
  std::string stored(compressBound(static_cast<uLong>(size)), '\0');
  uLongf length = static_cast<uLongf>(stored.size());
  compress2(reinterpret_cast<Bytef*>(&stored[0]), &length, reinterpret_cast<const Bytef*>(rows.data()),
            static_cast<uLong>(size), 0);
  stored.resize(length);
  return stored;
}

std::string pngOfData(UInt side, char depth, char colour, char interlace, std::size_t filtered) {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  png += chunk("IHDR", be32(side) + be32(side) + std::string{depth, colour, 0, 0, interlace});
  png += chunk("IDAT", storedData(filtered));
  return png + chunk("IEND");
}

std::string jngOf(UInt side, char colour, char alpha_depth, char alpha_coding) {
  std::string jng("\x8bJNG\r\n\x1a\n", 8);
  jng += chunk("JHDR", be32(side) + be32(side) + std::string{colour, 8, 8, 0, alpha_depth, alpha_coding, 0, 0});
  jng += chunk("JDAT", TestSupport::jpegOf(side, side, {10, 200, 30}));
  return jng + chunk("IEND");
}

std::string imagesOf(UInt count) {
  std::string images;
  for (UInt i = 0; i < count; ++i) images += embeddedImage(4, 4);
  return images;
}

}  // namespace

// What a picture file can need follows its headers: a RAW image's pixels,
// the image data of a PNG's or JNG's header or of an MNG's images as
// loosely coded as an encoder may, and no more than the first bytes of
// anything else. Chunks no decoder reads, and bytes after the end, add
// nothing; an MNG's images count as far as the decoder takes them.
TEST(ImageChunks, WhatAPictureFileCanNeedFollowsItsHeaders) {
  // Every row of every Adam7 pass of an 8 x 8 picture at 64 bits a pixel.
  EXPECT_EQ(Engine::pngFilteredBytes(8, 8, 64, true), 9u + 9 + 17 + 34 + 66 + 132 + 260);
  EXPECT_EQ(Engine::pngFilteredBytes(8, 8, 64, false), 8u * 65);
  const std::string loose_png = pngOfData(8, 16, 6, 1, 527);
  const std::string padding = chunk("prVt", std::string(100000, 'p'));
  const std::string raw = std::string("RAW\x01", 4) + std::string("\x03\x00\x02\x00", 4) + std::string(12, 'r');
  const std::string mng = mngOf(mngHeader(4, 4) + imagesOf(2));
  const struct {
    const char* what;
    std::string file;
    std::uint64_t at_least;
    std::uint64_t at_most;
  } cases[] = {
      {"RAW 3 x 2 of 2 bytes a pixel", raw, 20, 20},
      {"RAW with bytes after its pixels", raw + std::string(1000, 'x'), 20, 20},
      {"no picture", "\xff\xd8\xff\xe0" + std::string(1000, 'j'), 8, 8},
      {"PNG, 16-bit RGBA, interlaced, stored", loose_png, loose_png.size(), 2 * loose_png.size()},
      {"the same with a private chunk", loose_png.substr(0, 33) + padding + loose_png.substr(33), loose_png.size(),
       2 * loose_png.size()},
      {"the same with bytes after its end", loose_png + padding, loose_png.size(), 2 * loose_png.size()},
      {"JNG, colour", jngOf(16, 10, 0, 0), jngOf(16, 10, 0, 0).size(), 16 * 16 * 3 * 8},
      {"JNG, colour and JPEG alpha", jngOf(16, 14, 8, 8), 16 * 16 * 4 * 4, 16 * 16 * 4 * 8},
      {"MNG of two images", mng, mng.size(), 2 * mng.size()},
      {"the same with private chunks", mngOf(mngHeader(4, 4) + padding + imagesOf(2) + padding), mng.size(),
       2 * mng.size()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::uint64_t content = contentOf(c.file);
    EXPECT_GE(content, c.at_least);
    EXPECT_LE(content, c.at_most);
  }
  // No more images than the decoder takes.
  EXPECT_EQ(contentOf(mngOf(mngHeader(4, 4) + imagesOf(Engine::kMaxImageObjects + 5))),
            contentOf(mngOf(mngHeader(4, 4) + imagesOf(Engine::kMaxImageObjects))));
  EXPECT_GT(contentOf(mngOf(mngHeader(4, 4) + imagesOf(Engine::kMaxImageObjects))),
            contentOf(mngOf(mngHeader(4, 4) + imagesOf(Engine::kMaxImageObjects - 1))));
}

// A texture is charged, before it decodes, from the same reading of the
// same headers its picture is decoded from: each header read within its
// chunk's length, an MNG charged the images it decodes when they hold more
// pixels than its frame. What it decodes to has the sides it was promised.
TEST(ImageChunks, APictureIsChargedFromTheHeadersItIsDecodedFrom) {
  const std::string jpeg = TestSupport::jpegOf(8, 8, {0x80});
  const std::string png("\x89PNG\r\n\x1A\n", 8);
  const struct {
    const char* what;
    std::string file;
    UInt width;
    UInt height;
    std::uint64_t charged;
  } cases[] = {
      {"a PNG", png + embeddedImage(100, 60), 100, 60, 100 * 60 * 4},
      {"a JNG", greyJng(8, 8, jpeg), 8, 8, 8 * 8 * 4},
      {"an MNG whose frame is its image's", mngOf(mngHeader(16, 16) + embeddedImage(16, 16)), 16, 16, 16 * 16 * 4},
      {"an MNG of a larger frame", mngOf(mngHeader(64, 64) + embeddedImage(2, 2)), 64, 64, 64 * 64 * 4},
      {"an MNG of a 1 x 1 frame around a 1024 x 1024 image", mngOf(mngHeader(1, 1) + embeddedImage(1024, 1024)), 1, 1,
       1024 * 1024 * 4},
      {"an MNG of a 4 x 4 frame around two 4 x 4 images", mngOf(mngHeader(4, 4) + imagesOf(2)), 4, 4, 2 * 4 * 4 * 4},
      {"the JNG of a header of one byte", TestSupport::jngOfAOneByteHeader(), 512, 520, 512 * 520 * 4},
      {"a JNG whose JHDR holds less than its sides", jngOf(chunk("JHDR", be32(8) + be16(8)) + jngHeader(8, 8)), 8, 8,
       8 * 8 * 4},
      {"a JNG whose JHDR comes after another chunk", jngOf(chunk("tEXt", "a\0b") + jngHeader(8, 8) + chunk("JDAT", jpeg)),
       8, 8, 8 * 8 * 4},
      {"an MNG whose MHDR holds less than its sides", mngOf(chunk("MHDR", be32(2)) + mngHeader(2, 2) + embeddedImage(2, 2)),
       2, 2, 2 * 2 * 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Engine::ImageSides promised = Engine::promisedSides(c.file.data(), static_cast<UInt>(c.file.size()));
    EXPECT_EQ(promised.width, c.width);
    EXPECT_EQ(promised.height, c.height);
    EXPECT_EQ(Engine::chargedBytes(promised), c.charged);
    UInt width = 0, height = 0;
    std::unique_ptr<std::uint8_t[]> pixels;
    try {
      Engine::decodeMngImage(c.file.data(), static_cast<UInt>(c.file.size()), width, height, pixels);
      EXPECT_EQ(width, promised.width);
      EXPECT_EQ(height, promised.height);
    } catch (const char* error) {
      ADD_FAILURE() << "refused: " << error;
    }
  }
  // Sides no header of a picture passes, whose bytes 64 bits cannot hold,
  // give the most 64 bits hold, which no budget takes.
  const struct {
    UInt width;
    UInt height;
    std::uint64_t bytes;
  } sides[] = {
      {4096, 4096, std::uint64_t{64} << 20},
      {0, 0xFFFFFFFFu, 0},
      {0xFFFFFFFFu, 1, std::uint64_t{0xFFFFFFFFu} * 4},
      {0x80000000u, 0x80000000u, ~std::uint64_t{0}},
      {0xFFFFFFFFu, 0xFFFFFFFFu, ~std::uint64_t{0}},
  };
  for (const auto& s : sides) EXPECT_EQ(Engine::textureBytes(s.width, s.height), s.bytes) << s.width << " x " << s.height;
}

namespace {

// All that libmng reads of a file, `step` bytes at a time.
std::string readByLibmng(const std::string& file, UInt step) {
  Engine::cMngStream stream(file.data(), static_cast<UInt>(file.size()));
  std::string read, piece(step, '\0');
  while (const UInt count = stream.read(reinterpret_cast<std::uint8_t*>(&piece[0]), step)) read.append(piece, 0, count);
  return read;
}

std::string numbered(std::size_t size) {
  std::string data(size, '\0');
  for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<char>(i * 7 + i / 251);
  return data;
}

}  // namespace

// libmng reads an MNG without its LOOP and ENDL chunks, a data chunk longer
// than it is to hold in chunks of the same type, each with its check sum,
// and no long ancillary chunk but a colour profile; every other byte as it
// is, the file's own bytes read as they are asked for.
TEST(ImageChunks, LibmngReadsLongDataInPiecesAndNoLoops) {
  const UInt piece = Engine::kMngPieceBytes;
  const std::string data = numbered(2 * std::size_t{piece} + 5);
  auto inPieces = [&](const char* type) {
    return chunk(type, data.substr(0, piece)) + chunk(type, data.substr(piece, piece)) +
           chunk(type, data.substr(2 * std::size_t{piece}));
  };
  const std::string plainMng = mngOf(mngHeader(4, 4) + embeddedImage(4, 4));
  const std::string header = jngHeader(8, 8, 12);
  const std::string text = chunk("tEXt", std::string(piece + 1, 't'));
  const std::string profile = chunk("iCCP", std::string(piece + 1, 'p'));
  const std::string jdat = chunk("JDAT", "j");
  const struct {
    const char* what;
    std::string file;
    std::string read;
  } cases[] = {
      {"an MNG", plainMng, plainMng},
      {"an MNG's loop",
       mngOf(mngHeader(4, 4) + chunk("LOOP", std::string(5, '\0')) + embeddedImage(4, 4) +
             chunk("ENDL", std::string(1, '\0'))),
       plainMng},
      {"long JPEG data", jngOf(header + chunk("JDAT", data)), jngOf(header + inPieces("JDAT"))},
      {"long JPEG alpha", jngOf(header + jdat + chunk("JDAA", data)), jngOf(header + jdat + inPieces("JDAA"))},
      {"long JPEG alpha as libmng names it", jngOf(header + jdat + chunk("JdAA", data)),
       jngOf(header + jdat + inPieces("JdAA"))},
      {"long image data", mngOf(mngHeader(4, 4) + chunk("IDAT", data)), mngOf(mngHeader(4, 4) + inPieces("IDAT"))},
      {"data of a piece's length", jngOf(header + chunk("JDAT", data.substr(0, piece))),
       jngOf(header + chunk("JDAT", data.substr(0, piece)))},
      {"a long text and a long profile", jngOf(header + text + profile + jdat), jngOf(header + profile + jdat)},
      {"bytes after the end", jngOf(header + jdat) + "after", jngOf(header + jdat) + "after"},
      {"a chunk longer than the file", jngOf(header) + be32(9) + "JDAT", jngOf(header) + be32(9) + "JDAT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(readByLibmng(c.file, 1u << 16), c.read);
    EXPECT_EQ(readByLibmng(c.file, 7), c.read);
  }
  // A wrong check sum stays wrong, in the last piece.
  std::string damaged = jngOf(header + chunk("JDAT", data));
  const std::size_t storedCrc = 8 + header.size() + 8 + data.size();
  damaged[storedCrc] = static_cast<char>(damaged[storedCrc] ^ 1);
  std::string expected = jngOf(header + inPieces("JDAT"));
  const std::size_t lastCrc = expected.size() - 12 - 4;
  for (std::size_t i = lastCrc; i < lastCrc + 4; ++i) expected[i] = static_cast<char>(~expected[i]);
  EXPECT_EQ(readByLibmng(damaged, 1u << 16), expected);
}
