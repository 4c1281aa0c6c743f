// The built art as the layouts see it: every sprite of the sprite list lies
// inside its picture with all its cells on one row, every sprite the
// button styles name exists, and the comics page frames the inset picture
// where the game draws it.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <map>
#include <vector>

#include "files.h"
#include "sprite_list.h"
#include "test_support.h"
#include "xml.h"

namespace {

struct Size {
  int w = 0, h = 0;
};

Size pictureSize(const std::string& path) {
  const std::string bytes = DataKit::readFile(path);
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
  png_image_free(&image);
  return {static_cast<int>(image.width), static_cast<int>(image.height)};
}

struct Rgba {
  int w = 0, h = 0;
  std::vector<unsigned char> pixels;
  const unsigned char* at(int x, int y) const { return &pixels[static_cast<std::size_t>((y * w + x) * 4)]; }
};

Rgba decode(const std::string& path) {
  const std::string bytes = DataKit::readFile(path);
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  Rgba out;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return out;
  image.format = PNG_FORMAT_RGBA;
  out.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return {};
  }
  out.w = static_cast<int>(image.width);
  out.h = static_cast<int>(image.height);
  return out;
}

DataKit::cSpriteList sprites() {
  const std::string path = std::string(GEN_DIR) + "/sprites.xml";
  return DataKit::cSpriteList::fromXml(DataKit::readFile(path), path);
}

TEST(ArtList, EverySpriteLiesInsideItsPictureOnOneRow) {
  const DataKit::cSpriteList list = sprites();
  ASSERT_GT(list.all().size(), 300u);
  std::map<std::string, Size> sizes;
  for (const auto& [name, s] : list.all()) {
    SCOPED_TRACE(name);
    if (!sizes.count(s.texture)) sizes[s.texture] = pictureSize(std::string(STAGE_DIR) + "/" + s.texture);
    const Size size = sizes[s.texture];
    ASSERT_GT(size.w, 0) << s.texture << " does not decode";
    EXPECT_LE(size.w, 2048);
    EXPECT_LE(size.h, 2048);
    EXPECT_GE(s.x, 0);
    EXPECT_GE(s.y, 0);
    EXPECT_LE(s.x + s.frames * s.w, size.w);
    EXPECT_LE(s.y + s.h, size.h);
    EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789._"), std::string::npos);
  }
}

TEST(ArtList, ButtonStylesNameSpritesThatExist) {
  const DataKit::cSpriteList list = sprites();
  const std::string path = TestSupport::sourceDir() + "/data/layouts/styles.xml";
  const DataKit::XmlDocument styles = DataKit::readXmlFile(path);
  for (const DataKit::cXmlElement* style : styles.root->children()) {
    for (const auto& attribute : style->rawAttributes()) {
      if (attribute.first == "name" || attribute.first == "state") continue;
      EXPECT_NE(list.find(attribute.second), nullptr) << style->get("name") << " " << attribute.first << ": " << attribute.second;
    }
  }
}

TEST(ArtList, TheComicsPageFramesTheInsetWhereTheGameDrawsIt) {
  const Rgba page = decode(std::string(STAGE_DIR) + "/comics/page.png");
  ASSERT_EQ(page.w, 1366);
  // Points 3 px outside the inset's edges (its corners are fixed in the
  // comics screen: (1070,485) (1366,474) (1015,682) (1366,684)), and its
  // right corners on the page's last column: all on the dark mat.
  const struct {
    int x, y;
  } around[] = {{1039, 583}, {1218, 476}, {1190, 686}, {1070, 481}, {1012, 684}, {1365, 471}, {1365, 687}};
  for (const auto& p : around) {
    const unsigned char* rgba = page.at(p.x, p.y);
    EXPECT_TRUE(rgba[0] < 0x40 && rgba[1] < 0x40 && rgba[2] < 0x40)
        << p.x << "," << p.y << " is " << int(rgba[0]) << " " << int(rgba[1]) << " " << int(rgba[2]);
  }
}

}  // namespace
