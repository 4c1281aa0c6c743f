// The built art as the layouts see it: every sprite of the sprite list lies
// inside its picture with all its cells on one row, every sprite the
// button styles name exists, the comics page frames the inset picture
// where the game draws it and carries its captions, and the screens'
// backdrops cover a 16:10 window.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <sstream>
#include <vector>

#include "built_picture.h"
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

using TestArt::Rgba;

TEST(ArtList, EverySpriteLiesInsideItsPictureOnOneRow) {
  TestArt::cBuiltArt art;
  const DataKit::cSpriteList& list = art.sprites();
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
  TestArt::cBuiltArt art;
  const DataKit::cSpriteList& list = art.sprites();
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
  const Rgba page = TestArt::decodePng(std::string(STAGE_DIR) + "/comics/page.png");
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
  // The inset runs off the page's right edge, so its panel does too: no
  // frame line closes the panel on the right, above or below the inset.
  const struct {
    int x, y;
  } open_edge[] = {{1362, 430}, {1362, 460}, {1362, 700}, {1362, 730}};
  for (const auto& p : open_edge) {
    const unsigned char* rgba = page.at(p.x, p.y);
    EXPECT_GT(rgba[1], 0x40) << p.x << "," << p.y << " is the panel's frame, not the panel";
  }
}

// Each of the comics' four panels carries its caption drawn in: a light
// box across the top of the panel (rows of it light across the panel's
// middle) with a line of dark letters in it.
TEST(ArtList, EachComicsPanelCarriesItsCaption) {
  const Rgba page = TestArt::decodePng(std::string(STAGE_DIR) + "/comics/page.png");
  ASSERT_EQ(page.w, 1366);
  auto luma = [](const unsigned char* p) { return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]; };
  // Each panel's middle column and its rows (the layout of the page's art).
  const struct {
    int middle, top, bottom;
  } panels[] = {{602, 18, 378}, {1110, 18, 378}, {602, 390, 750}, {1110, 390, 750}};
  constexpr int kHalfWidth = 200;
  for (const auto& panel : panels) {
    SCOPED_TRACE(std::to_string(panel.middle) + "," + std::to_string(panel.top));
    int light_rows = 0, dark = 0, left = page.w, right = 0;
    for (int y = panel.top; y < panel.bottom; ++y) {
      int light = 0;
      for (int x = panel.middle - kHalfWidth; x < panel.middle + kHalfWidth; ++x) light += luma(page.at(x, y)) > 200.0;
      if (light < 2 * kHalfWidth * 7 / 10) continue;
      ++light_rows;
      for (int x = panel.middle - kHalfWidth; x < panel.middle + kHalfWidth; ++x)
        if (luma(page.at(x, y)) < 90.0) {
          ++dark;
          left = std::min(left, x);
          right = std::max(right, x);
        }
    }
    EXPECT_GE(light_rows, 25) << "no caption box";
    EXPECT_GT(dark, 100) << "no letters in the caption";
    EXPECT_GT(right - left, 200) << "no line of letters in the caption";
  }
}

// The screens' backdrops (menu, selection, shop) cover a 1366 x 800 screen
// around their centre, opaque to their top and bottom rows: no black bars
// on a 16:10 window.
TEST(ArtList, TheScreensBackdropsCoverA16By10Window) {
  for (const char* layout : {"mainmenu/mainmenu.xml", "missionselector/selectionmanager.xml", "shop/shop.xml"}) {
    SCOPED_TRACE(layout);
    const DataKit::XmlDocument document = DataKit::readXmlFile(std::string(STAGE_DIR) + "/" + layout);
    const DataKit::cXmlElement* background = document.root->child("background");
    ASSERT_NE(background, nullptr);
    int x = 0, y = 0, w = 0, h = 0;
    std::istringstream(background->get("rect")) >> x >> y >> w >> h;
    EXPECT_GE(w, 1366);
    EXPECT_GE(h, 800);
    const Rgba picture = TestArt::decodePng(std::string(STAGE_DIR) + "/" + background->get("texture"));
    ASSERT_GE(picture.w, x + w);
    ASSERT_GE(picture.h, y + h);
    for (int column = x; column < x + w; ++column) {
      EXPECT_EQ(picture.at(column, y)[3], 255) << column;
      EXPECT_EQ(picture.at(column, y + h - 1)[3], 255) << column;
    }
  }
}

}  // namespace
