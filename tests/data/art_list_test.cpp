// The built art as the layouts see it: every sprite of the sprite list lies
// inside its picture with all its cells on one row, and every sprite the
// button styles name exists.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <map>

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

}  // namespace
