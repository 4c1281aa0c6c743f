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

EffectFileContent embeddedEffect(std::vector<std::uint8_t> image) {
  LayerRecord layer = plainLayer(0, 1);
  layer.hasShape = true;
  layer.shapeId = 1;
  EffectFileContent content = effectOf(layer);
  ShapeRecord shape;
  shape.name = "picture";
  shape.id = 1;
  shape.frames.push_back(EmbeddedFrame{std::move(image), 16, 16});
  content.shapes.push_back(shape);
  return content;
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

std::string loadError(Kit& kit, std::vector<std::uint8_t> image) {
  try {
    kit.load(embeddedEffect(std::move(image)));
  } catch (const CPyroException& error) {
    return error.what();
  }
  return "";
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
      {"grey", tga(3, 8, 0x20, 2, 2, {0, 255, 128, 64}),
       {0, 0, 0, 255, 255, 255, 255, 255, 128, 128, 128, 255, 64, 64, 64, 255}},
      {"16 bits", tga(2, 16, 0x21, 2, 2, {0x00, 0xFC, 0xE0, 0x83, 0x1F, 0x80, 0xFF, 0x7F}),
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

// Damaged JNG and MNG pictures fail their effect as the textures refuse
// them: libmng neither loops nor reads out of bounds.
TEST(EmbeddedFrame, PicturesThatCannotBeReadFailTheirEffect) {
  const std::string png = TestSupport::solidPng(4, 4);
  std::vector<std::uint8_t> cutPng(png.begin(), png.begin() + 30);
  const struct {
    const char* name;
    std::vector<std::uint8_t> image;
  } cases[] = {
      {"empty", {}},
      {"cut TGA", tga(2, 32, 0x28, 2, 2, {1, 2, 3})},
      {"colour-mapped TGA", tga(1, 8, 0x20, 2, 2, {0, 0, 0, 0})},
      {"cut PNG", cutPng},
      {"not a picture", {'h', 'e', 'l', 'l', 'o'}},
      {"MNG of nested loops", bytesOf(TestSupport::mngOfNestedLoops())},
      {"MNG with an image of height 0", bytesOf(TestSupport::mngWithImageOfHeight0())},
  };
  for (const auto& c : cases) {
    Kit kit(kLibraryUntransformedVertices, engineDecoder);
    EXPECT_EQ(loadError(kit, c.image), "Unable to load bitmap") << c.name;
  }
}

TEST(EmbeddedFrame, ADecoderThatThrowsOrLiesIsAPictureThatCannotBeLoaded) {
  const ImageDecoder throwing = [](const std::uint8_t*, std::size_t, DecodedImage&) -> bool { throw "broken"; };
  const ImageDecoder lying = [](const std::uint8_t*, std::size_t, DecodedImage& out) {
    out.width = 4;
    out.height = 4;
    out.pixels.resize(3);
    return true;
  };
  for (const ImageDecoder& decoder : {throwing, lying}) {
    Kit kit(kLibraryUntransformedVertices, decoder);
    EXPECT_EQ(loadError(kit, {1, 2, 3}), "Unable to load bitmap");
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
