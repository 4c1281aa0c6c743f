// Every picture of the data set is one the engine reads without libpng (the
// screens' and missions' load time rests on it), and gives libpng's pixels
// there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "built_picture.h"
#include "files.h"
#include "resource/image.h"

namespace {

// Collects every .png under STAGE_DIR at any depth as a path relative to it with forward slashes,
// so that STAGE_DIR + "/" + name rebuilds the full path; the order follows the directory walk.
std::vector<std::string> stagedPictures() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(STAGE_DIR))
    if (entry.is_regular_file() && entry.path().extension() == ".png")
      names.push_back(entry.path().lexically_relative(STAGE_DIR).generic_string());
  return names;
}

TEST(ShippedPictures, EveryPictureTakesTheDirectPathWithLibpngsPixels) {
  const std::vector<std::string> names = stagedPictures();
  // Makes sure the stage folder is actually full, since an empty or wrong folder would let the
  // loop pass without checking anything.
  ASSERT_GE(names.size(), 40u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string path = std::string(STAGE_DIR) + "/" + name;
    const std::string bytes = DataKit::readFile(path);
    Engine::cPlainPng png;
    // A false read means the direct reader refused the picture, which fails the test for that
    // name.
    ASSERT_TRUE(png.read(bytes.data(), static_cast<UInt>(bytes.size()))) << "left to libpng";
    const TestArt::Rgba reference = TestArt::decodePng(path);
    ASSERT_EQ(png.getWidth(), static_cast<UInt>(reference.w));
    ASSERT_EQ(png.getHeight(), static_cast<UInt>(reference.h));
    std::vector<std::uint8_t> bgra(reference.pixels.size());
    // The row pitch is width * 4 bytes, so the BGRA buffer has the same size and row layout as
    // libpng's RGBA pixels.
    png.writeBgra(bgra.data(), static_cast<std::size_t>(reference.w) * 4);
    for (std::size_t i = 0; i < bgra.size(); i += 4) {
      const unsigned char* rgba = &reference.pixels[i];
      // Red and blue swap places: BGRA byte i must equal RGBA byte i + 2, and byte i + 2 must
      // equal byte i, while green and alpha stay where they are.
      ASSERT_TRUE(bgra[i] == rgba[2] && bgra[i + 1] == rgba[1] && bgra[i + 2] == rgba[0] && bgra[i + 3] == rgba[3])
          << "pixel " << i / 4 << " differs";
    }
  }
}

}  // namespace
