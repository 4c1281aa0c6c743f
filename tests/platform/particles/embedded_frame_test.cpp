// Pictures embedded in effect files: TGA read by the kit, PNG through the
// program's decoder; every texture gets its pixels as R, G, B, A.
#include <gtest/gtest.h>

#include "effect_builder.h"
#include "resource/image.h"
#include "test_images.h"

namespace {

using namespace PyroTest;

// The engine's decoder, as the game hands it to the kit.
bool engineDecoder(const std::uint8_t* data, std::size_t size, DecodedImage& out) {
  try {
    UInt width = 0, height = 0;
    std::unique_ptr<std::uint8_t[]> pixels;
    Engine::decodeMngImage(data, static_cast<UInt>(size), width, height, pixels);
    out.width = width;
    out.height = height;
    out.order = DecodedImage::Order::Bgra;
    out.pixels.assign(pixels.get(), pixels.get() + std::size_t{width} * height * 4);
    return true;
  } catch (const char*) {
    return false;
  }
}

std::vector<std::uint8_t> tga(std::uint8_t type, std::uint8_t depth, std::uint8_t descriptor, int width, int height,
                              const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> file(18 + data.size(), 0);
  file[2] = type;
  file[12] = static_cast<std::uint8_t>(width);
  file[14] = static_cast<std::uint8_t>(height);
  file[16] = depth;
  file[17] = descriptor;
  std::copy(data.begin(), data.end(), file.begin() + 18);
  return file;
}

// An effect whose one shape has the pictures given as its frames.
EffectFileContent embeddedEffect(std::vector<std::vector<std::uint8_t>> images) {
  LayerRecord layer = plainLayer(0, 1);
  layer.hasShape = true;
  layer.shapeId = 1;
  EffectFileContent content = effectOf(layer);
  ShapeRecord shape;
  shape.name = "picture";
  shape.id = 1;
  for (std::vector<std::uint8_t>& image : images) shape.frames.push_back(EmbeddedFrame{std::move(image), 16, 16});
  content.shapes.push_back(shape);
  return content;
}

EffectFileContent embeddedEffect(std::vector<std::uint8_t> image) {
  return embeddedEffect(std::vector<std::vector<std::uint8_t>>{std::move(image)});
}

std::vector<std::uint8_t> texturePixels(Kit& kit, std::vector<std::uint8_t> image) {
  auto file = kit.load(embeddedEffect(std::move(image)));
  auto emitter = file->CreateEmitter("fx");
  Clock().run(*emitter, 1);
  emitter->DrawAll();
  kit.library->FlushBatch();
  if (kit.device.draws.empty()) return {};
  return static_cast<RecordingTexture*>(kit.device.draws[0].texture)->pixels;
}

std::string loadError(Kit& kit, const EffectFileContent& content) {
  try {
    kit.load(content);
  } catch (const CPyroException& error) {
    return error.what();
  }
  return "";
}

std::string loadError(Kit& kit, std::vector<std::uint8_t> image) {
  return loadError(kit, embeddedEffect(std::move(image)));
}

TEST(EmbeddedFrame, TgaPicturesOfEveryKindGiveRgbaRowsFromTheTop) {
  // Two pixels wide, two high: red, green on the top row; blue, white below.
  const std::vector<std::uint8_t> expected = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  const struct {
    const char* name;
    std::vector<std::uint8_t> file;
    std::vector<std::uint8_t> pixels;
  } cases[] = {
      {"24 bits from the bottom", tga(2, 24, 0x00, 2, 2, {255, 0, 0, 255, 255, 255, 0, 0, 255, 0, 255, 0}), expected},
      {"32 bits from the top",
       tga(2, 32, 0x28, 2, 2, {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255}), expected},
      {"run-length 32 bits",
       tga(10, 32, 0x28, 2, 2, {0x81, 0, 0, 255, 128, 0x01, 0, 0, 0, 0, 255, 255, 255, 255}),
       {255, 0, 0, 128, 255, 0, 0, 128, 0, 0, 0, 0, 255, 255, 255, 255}},
      {"grey",
       tga(3, 8, 0x20, 2, 2, {0, 255, 128, 64}),
       {0, 0, 0, 255, 255, 255, 255, 255, 128, 128, 128, 255, 64, 64, 64, 255}},
      {"16 bits",
       tga(2, 16, 0x21, 2, 2, {0x00, 0xFC, 0xE0, 0x83, 0x1F, 0x80, 0xFF, 0x7F}),
       {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 0}},
  };
  for (const auto& c : cases) {
    Kit kit;
    EXPECT_EQ(texturePixels(kit, c.file), c.pixels) << c.name;
  }
}

TEST(EmbeddedFrame, APngFrameKeepsRedRed) {
  Kit kit(kLibraryUntransformedVertices, engineDecoder);
  const std::string png = TestSupport::pngOf(2, 1, {255, 0, 0, 255, 0, 0, 255, 128});
  EXPECT_EQ(texturePixels(kit, std::vector<std::uint8_t>(png.begin(), png.end())),
            (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));
}

std::vector<std::uint8_t> bytesOf(const std::string& file) { return {file.begin(), file.end()}; }

// A JNG frame whose JPEG keeps a full EXIF block in its one JDAT chunk, as
// an image tool writes one, gives its picture: libmng crashed on it.
TEST(EmbeddedFrame, AJngFrameHoldingAFullExifBlockGivesItsPicture) {
  Kit kit(kLibraryUntransformedVertices, engineDecoder);
  TestSupport::JpegShape grey;
  grey.markers = {{0xE1, TestSupport::fullExifBlock()}};
  std::vector<std::uint8_t> pixels;
  for (int i = 0; i < 8 * 8; ++i) pixels.insert(pixels.end(), {0x80, 0x80, 0x80, 0xFF});
  EXPECT_EQ(texturePixels(kit, bytesOf(TestSupport::jngInOneChunk(grey))), pixels);
}

// The signature and header of a PNG of the given sides, no pixel data.
std::vector<std::uint8_t> pngHeader(std::uint32_t width, std::uint32_t height) {
  std::string png("\x89PNG\r\n\x1A\n", 8);
  TestSupport::appendChunk(png, "IHDR",
                           TestSupport::be32(width) + TestSupport::be32(height) + std::string{8, 6, 0, 0, 0});
  return bytesOf(png);
}

// `count` frames of a picture.
std::vector<std::vector<std::uint8_t>> times(std::size_t count, const std::vector<std::uint8_t>& picture) {
  return std::vector<std::vector<std::uint8_t>>(count, picture);
}

// A TGA picture of 1 x 1 grey pixel.
std::vector<std::uint8_t> onePixelTga() { return tga(3, 8, 0x20, 1, 1, {9}); }

const char* const kOverPixels = "The embedded pictures hold more pixels than one 4096 x 4096 picture";
const char* const kOverFrames = "The embedded pictures are more than 4096 frames";

// Damaged JNG and MNG pictures fail their effect as the textures refuse
// them: libmng neither works without end nor reads out of bounds. The embedded pictures
// of an effect share one budget, the pixels of one 4096 x 4096 picture, read
// from their headers before any is decoded: every frame's texture is made at
// load, and eight sound 4096 x 4096 frames held the load for minutes and
// took 820 MB. Each frame is a texture of its own, whatever its size: they
// are at most 4096, and 100,000 frames of one pixel took 360 MB. Nothing of a
// refused effect is decoded or made. A frame is counted, and its decoding
// checked, from one reading of its headers, each within its chunk's length,
// the first wherever it lies (read past an MHDR of 4 bytes, a 2 x 2 frame
// was counted 2 x 2,555,020,982 pixels, its check sum read as a side; a JNG
// whose JHDR came second was refused); an MNG counts the images it decodes
// (a 1 x 1 frame around a 1024 x 1024 image counted one pixel, and
// seventeen of them were decoded); absurd headers never sum to less than the
// bound (four of 2^31 x 2^31 summed to 0, and the first was decoded).
TEST(EmbeddedFrame, PicturesThatCannotBeReadOrTogetherPassTheBudgetFailTheirEffect) {
  const std::string png = TestSupport::solidPng(4, 4);
  std::vector<std::uint8_t> cutPng(png.begin(), png.begin() + 30);
  const std::vector<std::uint8_t> largest = bytesOf(TestSupport::solidPng(4096, 4096, 0x80FF8000u));
  const std::vector<std::uint8_t> quarter = bytesOf(TestSupport::solidPng(2048, 2048));
  std::vector<std::uint8_t> largeTga = tga(2, 32, 0x28, 0, 0, {});
  largeTga[13] = largeTga[15] = 0x20;
  const char* const unable = "Unable to load bitmap";
  // The kit's own TGA reader tells a picture whose bytes end before its
  // pixels do; the program's decoder does not tell why it refuses one.
  const char* const cut = "Error to read pyro image file";
  std::vector<std::uint8_t> longId = tga(2, 32, 0x28, 1, 1, {1, 2, 3, 4});
  longId[0] = 5;
  using TestSupport::chunk;
  // A 1 x 1 frame around a 1024 x 1024 image: decoding holds the image.
  const std::vector<std::uint8_t> smallFrame =
      bytesOf(TestSupport::mngOf(TestSupport::mngHeader(1, 1) + TestSupport::embeddedImage(1024, 1024)));
  const std::string jpeg = TestSupport::jpegOf(8, 8, {0x80});
  const std::string jngHeader =
      chunk("JHDR", TestSupport::be32(8) + TestSupport::be32(8) + std::string{8, 8, 8, 0, 0, 0, 0, 0});
  const std::string jng("\x8BJNG\r\n\x1A\n", 8);
  const struct {
    const char* name;
    std::vector<std::vector<std::uint8_t>> frames;
    const char* error;
  } cases[] = {
      {"empty", {{}}, unable},
      {"cut TGA", {tga(2, 32, 0x28, 2, 2, {1, 2, 3})}, cut},
      {"run-length TGA cut inside a run", {tga(11, 8, 0x20, 2, 2, {0x83})}, cut},
      {"TGA whose id field passes its end", {longId}, cut},
      {"colour-mapped TGA", {tga(1, 8, 0x20, 2, 2, {0, 0, 0, 0})}, unable},
      {"cut PNG", {cutPng}, unable},
      {"not a picture", {{'h', 'e', 'l', 'l', 'o'}}, unable},
      {"MNG of more work than its size allows", {bytesOf(TestSupport::mngOfEmptyFrames(1024, 100))}, unable},
      {"MNG with an image of height 0", {bytesOf(TestSupport::mngWithImageOfHeight0())}, unable},
      {"JNG whose first header's chunk holds one byte", {bytesOf(TestSupport::jngOfAOneByteHeader())}, ""},
      {"MNG whose MHDR holds one side",
       {bytesOf(TestSupport::mngOf(chunk("MHDR", TestSupport::be32(2)) + TestSupport::mngHeader(2, 2) +
                                   TestSupport::embeddedImage(2, 2)))},
       ""},
      {"JNG whose JHDR follows another chunk",
       {bytesOf(jng + chunk("tEXt", std::string("a\0b", 3)) + jngHeader + chunk("JDAT", jpeg) + chunk("IEND"))},
       ""},
      {"sixteen MNGs of a 1 x 1 frame around a 1024 x 1024 image", times(16, smallFrame), ""},
      {"seventeen MNGs of a 1 x 1 frame around a 1024 x 1024 image", times(17, smallFrame), kOverPixels},
      {"four headers of 2^31 x 2^31", times(4, pngHeader(0x80000000u, 0x80000000u)), kOverPixels},
      {"one 4096 x 4096 frame", {largest}, ""},
      {"four 2048 x 2048 frames", times(4, quarter), ""},
      {"eight 4096 x 4096 frames", times(8, largest), kOverPixels},
      {"a 4096 x 4096 frame and a 1 x 1 one", {largest, bytesOf(TestSupport::solidPng(1, 1))}, kOverPixels},
      {"twenty headers of 4096 x 4096", times(20, pngHeader(4096, 4096)), kOverPixels},
      {"a TGA header of 8192 x 8192", {largeTga}, kOverPixels},
      {"4096 TGA frames of 1 x 1", times(4096, onePixelTga()), ""},
      {"4097 TGA frames of 1 x 1", times(4097, onePixelTga()), kOverFrames},
      {"4097 PNG frames of 1 x 1", times(4097, bytesOf(TestSupport::solidPng(1, 1))), kOverFrames},
  };
  for (const auto& c : cases) {
    int decoded = 0;
    const ImageDecoder counting = [&decoded](const std::uint8_t* data, std::size_t size, DecodedImage& out) {
      ++decoded;
      return engineDecoder(data, size, out);
    };
    Kit kit(kLibraryUntransformedVertices, counting);
    EXPECT_EQ(loadError(kit, embeddedEffect(c.frames)), c.error) << c.name;
    if (*c.error == '\0') {
      EXPECT_EQ(kit.device.texturesMade, static_cast<int>(c.frames.size())) << c.name;
    } else {
      EXPECT_EQ(kit.device.texturesMade, 0) << c.name;
    }
    if (c.error == kOverPixels || c.error == kOverFrames) {
      EXPECT_EQ(decoded, 0) << c.name;
    }
  }
}

// The budgets hold for all the files of a library together: one 4096 x 4096
// frame in each of the game's effects took 1.8 GB. A file's share comes
// back when it lets its textures go or is deleted.
TEST(EmbeddedFrame, TheEffectsOfALibraryShareItsBudgets) {
  const struct {
    const char* name;
    std::vector<std::vector<std::uint8_t>> half, small, overHalf;
    const char* acrossFiles;
  } cases[] = {
      {"pixels",
       {pngHeader(4096, 2048)},
       {pngHeader(1, 1)},
       {pngHeader(4096, 2049)},
       "With the effects loaded, the embedded pictures hold more pixels than one 4096 x 4096 picture"},
      {"frames",
       times(2048, pngHeader(1, 1)),
       {pngHeader(1, 1)},
       times(2049, pngHeader(1, 1)),
       "With the effects loaded, the embedded pictures are more than 4096 frames"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t decoded = 0;
    // A picture of the header's sides, whatever follows it.
    const ImageDecoder counting = [&decoded](const std::uint8_t* data, std::size_t, DecodedImage& out) {
      ++decoded;
      const auto side = [data](std::size_t at) {
        return std::uint32_t{data[at]} << 24 | std::uint32_t{data[at + 1]} << 16 | std::uint32_t{data[at + 2]} << 8 |
               data[at + 3];
      };
      out.width = side(16);
      out.height = side(20);
      out.pixels.resize(std::size_t{out.width} * out.height * 4);
      return true;
    };
    Kit kit(kLibraryUntransformedVertices, counting);
    auto first = kit.load(embeddedEffect(c.half));
    auto second = kit.load(embeddedEffect(c.half));
    EXPECT_EQ(loadError(kit, embeddedEffect(c.small)), c.acrossFiles);
    EXPECT_EQ(decoded, 2 * c.half.size()) << "nothing of the refused file decoded";
    second->ReleaseTextures();
    EXPECT_EQ(loadError(kit, embeddedEffect(c.small)), "");
    EXPECT_EQ(loadError(kit, embeddedEffect(c.half)), "") << "the pictures of a deleted file are not counted";
    first.reset();
    second->CreateTextures();
    EXPECT_EQ(loadError(kit, embeddedEffect(c.half)), "");
    EXPECT_EQ(loadError(kit, embeddedEffect(c.overHalf)), c.acrossFiles);
  }
}

// Also one that gives other sides than the picture's header: the budget
// counts the headers' pixels.
TEST(EmbeddedFrame, ADecoderThatThrowsOrLiesIsAPictureThatCannotBeLoaded) {
  const ImageDecoder throwing = [](const std::uint8_t*, std::size_t, DecodedImage&) -> bool { throw "broken"; };
  const ImageDecoder lying = [](const std::uint8_t*, std::size_t, DecodedImage& out) {
    out.width = 4;
    out.height = 4;
    out.pixels.resize(3);
    return true;
  };
  const ImageDecoder larger = [](const std::uint8_t*, std::size_t, DecodedImage& out) {
    out.width = 8;
    out.height = 4;
    out.pixels.resize(8 * 4 * 4);
    return true;
  };
  for (const ImageDecoder& decoder : {throwing, lying, larger}) {
    Kit kit(kLibraryUntransformedVertices, decoder);
    EXPECT_EQ(loadError(kit, pngHeader(4, 4)), "Unable to load bitmap");
  }
}

TEST(EmbeddedFrame, AFailingTextureIsReportedWithTheDevicesCode) {
  Kit kit;
  kit.device.textureResult = -5;
  try {
    kit.load(embeddedEffect(tga(3, 8, 0x20, 1, 1, {9})));
    FAIL() << "no exception";
  } catch (const CPyroGraphicsException& error) {
    EXPECT_STREQ(error.what(), "Can't create shape texture");
    EXPECT_EQ(error.GetErrorCode(), -5);
  }
}

TEST(EmbeddedFrame, WithoutPictureDecodingFramesGetNoTexture) {
  Kit kit(kLibraryUntransformedVertices | kLibraryNoPictureDecoding);
  EXPECT_TRUE(texturePixels(kit, tga(3, 8, 0x20, 1, 1, {9})).empty());
  EXPECT_EQ(kit.device.texturesMade, 0);
}

}  // namespace
