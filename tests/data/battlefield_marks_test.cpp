// The marks the battlefield shows on its ground read on every world's
// ground: the buildable cells' faint mark (the grid's cell frame 2, drawn
// before a drag) and the paving ring of an extra place (drawn into the map
// by the level tool) stand out from the snow at least as far as from the
// first world's grass, and the prices drawn over the map (the selected
// tower's panel, the tower buttons) read on any ground through their
// face's outline.
//
// The ground is what the built maps show where towers stand: pixels of the
// buildable cells of every mission of the world. Each mark is laid over
// each ground pixel as the game blends it (straight alpha, sRGB). A
// picture's contrast is its colour distance from the ground beneath it; a
// text's, the WCAG ratio of relative luminances between the fill of its
// glyphs and the pixels right next to it (its outline, or the ground).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "built_picture.h"
#include "canvas.h"
#include "files.h"
#include "map_painter.h"
#include "painter.h"
#include "test_support.h"
#include "xml.h"

namespace {

// Every how many pixels a buildable cell is sampled, and how many of those
// samples a mark is laid over.
constexpr int kGroundStep = 16;
constexpr std::size_t kGroundSamples = 400;
// How far around a glyph's fill its surround reaches, in pixels: the
// pixels right next to it, which draw the letter's edge.
constexpr int kSurround = 1;
// The ratio the usual guidelines ask of body text; a price stands on
// whatever ground lies under the tower, so its outline must carry it.
constexpr double kLegibleText = 4.5;

struct Colour {
  double r = 0, g = 0, b = 0;  // sRGB, 0..1
};

double linear(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }
double luminance(const Colour& c) { return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b); }
double ratio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// A straight-alpha pixel over an opaque one, as the renderer blends.
Colour over(const Colour& top, double alpha, const Colour& under) {
  return {top.r * alpha + under.r * (1 - alpha), top.g * alpha + under.g * (1 - alpha),
          top.b * alpha + under.b * (1 - alpha)};
}

// A picture as colour and coverage, rows from the top.
struct Mark {
  std::vector<Colour> colour;
  std::vector<double> alpha;
};

Mark markOf(const std::vector<std::uint8_t>& rgba, int x0, int y0, int w, int h, int stride) {
  Mark m;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y0 + y) * stride + x0 + x) * 4];
      m.colour.push_back({p[0] / 255.0, p[1] / 255.0, p[2] / 255.0});
      m.alpha.push_back(p[3] / 255.0);
    }
  return m;
}

// How far a picture stands out from one ground colour: the distance in
// sRGB (0..255 a channel, as the level tool's test measures roads against
// the ground) between every covered pixel as blended and the ground,
// weighted by its coverage. Hue counts as well as lightness: a pale ring
// reads on green grass by its colour alone.
double pictureContrast(const Mark& mark, const Colour& ground) {
  double sum = 0, weight = 0;
  for (std::size_t i = 0; i < mark.alpha.size(); ++i) {
    if (mark.alpha[i] <= 0) continue;
    const Colour c = over(mark.colour[i], mark.alpha[i], ground);
    sum += mark.alpha[i] * 255 *
           std::sqrt(std::pow(c.r - ground.r, 2) + std::pow(c.g - ground.g, 2) + std::pow(c.b - ground.b, 2));
    weight += mark.alpha[i];
  }
  return weight > 0 ? sum / weight : 0.0;
}

// A font's pixels split into the fill of its glyphs (white, nearly opaque)
// and the pixels right around the fill that are not fill.
struct Glyphs {
  Mark font;
  std::vector<std::size_t> fill, around;
};

Glyphs glyphsOf(const TestArt::Rgba& picture) {
  Glyphs g{markOf(picture.pixels, 0, 0, picture.w, picture.h, picture.w), {}, {}};
  const auto isFill = [&](int x, int y) {
    const std::size_t i = static_cast<std::size_t>(y) * picture.w + x;
    const Colour& c = g.font.colour[i];
    return g.font.alpha[i] >= 0.75 && std::min({c.r, c.g, c.b}) >= 0.75;
  };
  for (int y = 0; y < picture.h; ++y)
    for (int x = 0; x < picture.w; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * picture.w + x;
      if (isFill(x, y)) {
        g.fill.push_back(i);
        continue;
      }
      bool near = false;
      for (int dy = -kSurround; dy <= kSurround && !near; ++dy)
        for (int dx = -kSurround; dx <= kSurround && !near; ++dx) {
          const int u = x + dx, v = y + dy;
          near = u >= 0 && v >= 0 && u < picture.w && v < picture.h && isFill(u, v);
        }
      if (near) g.around.push_back(i);
    }
  return g;
}

// A text's contrast with one ground colour: the mean luminance of its fill
// against that of its surround, the font's pixels tinted by the text's
// colour and laid over the ground.
double textContrast(const Glyphs& glyphs, const Colour& tint, double tint_alpha, const Colour& ground) {
  const auto meanLuminance = [&](const std::vector<std::size_t>& pixels) {
    double sum = 0;
    for (std::size_t i : pixels) {
      const Colour& c = glyphs.font.colour[i];
      sum += luminance(over({c.r * tint.r, c.g * tint.g, c.b * tint.b}, glyphs.font.alpha[i] * tint_alpha, ground));
    }
    return pixels.empty() ? 0.0 : sum / static_cast<double>(pixels.size());
  };
  return ratio(meanLuminance(glyphs.fill), meanLuminance(glyphs.around));
}

// The mean contrast over the ground's samples, taken evenly.
template <typename F>
double meanOver(const std::vector<Colour>& ground, F&& contrast) {
  const std::size_t step = std::max<std::size_t>(1, ground.size() / kGroundSamples);
  double sum = 0;
  std::size_t count = 0;
  for (std::size_t i = 0; i < ground.size(); i += step, ++count) sum += contrast(ground[i]);
  return count > 0 ? sum / static_cast<double>(count) : 0.0;
}

std::string staged(const std::string& name) { return std::string(STAGE_DIR) + "/" + name; }

// The built maps' pixels on the buildable cells of every mission of a world
// (its file, as game/worlds.xml names it); the masks hold a byte a cell, row
// by row.
std::vector<Colour> groundOf(const std::string& world_file) {
  constexpr int kCell = 64;
  std::vector<Colour> ground;
  const DataKit::XmlDocument file = DataKit::readXmlFile(staged(world_file));
  for (const DataKit::cXmlElement* mission : file.root->children("mission")) {
    const DataKit::cXmlElement* background = mission->child("background");
    if (!background || !background->child("background")) continue;
    const std::string mask = DataKit::readFile(staged(background->get("mask")));
    const TestArt::Rgba map = TestArt::decodePng(staged(background->child("background")->get("texture")));
    const std::size_t columns = static_cast<std::size_t>(map.w / kCell);
    for (std::size_t cell = 0; cell < mask.size() && columns > 0; ++cell) {
      if (mask[cell] == 0) continue;
      const int x0 = static_cast<int>(cell % columns) * kCell, y0 = static_cast<int>(cell / columns) * kCell;
      for (int y = y0; y < y0 + kCell && y < map.h; y += kGroundStep)
        for (int x = x0; x < x0 + kCell && x < map.w; x += kGroundStep) {
          const unsigned char* p = map.at(x, y);
          ground.push_back({p[0] / 255.0, p[1] / 255.0, p[2] / 255.0});
        }
    }
  }
  return ground;
}

class BattlefieldMarks : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const DataKit::XmlDocument worlds = DataKit::readXmlFile(staged("game/worlds.xml"));
    if (const DataKit::cXmlElement* list = TestArt::findTag(*worlds.root, "worlds"))
      for (const DataKit::cXmlElement* world : list->children("world"))
        s_ground.push_back(groundOf(world->get("path")));
  }

  // A mark's contrast on each world's ground, in world order, printed.
  template <typename F>
  std::vector<double> perWorld(const std::string& what, F&& contrast) {
    EXPECT_EQ(s_ground.size(), 2u) << "the worlds of game/worlds.xml";
    std::vector<double> values;
    for (std::size_t world = 0; world < s_ground.size(); ++world) {
      EXPECT_GT(s_ground[world].size(), 1000u) << "world " << world;
      values.push_back(meanOver(s_ground[world], contrast));
      std::cout << what << ": contrast " << values.back() << " on world " << world << "'s ground\n";
    }
    return values;
  }

  // Every world's contrast of a mark at least the first world's.
  template <typename F>
  void expectReadsAsOnTheFirstWorld(const std::string& what, F&& contrast) {
    const std::vector<double> values = perWorld(what, contrast);
    for (std::size_t world = 1; world < values.size(); ++world)
      EXPECT_GE(values[world], values[0]) << what << " on world " << world;
  }

  static std::vector<std::vector<Colour>> s_ground;
  TestArt::cBuiltArt m_art;
};

std::vector<std::vector<Colour>> BattlefieldMarks::s_ground;

TEST_F(BattlefieldMarks, TheBuildableCellsMarkBeforeADrag) {
  const DataKit::SpriteInfo* cell = m_art.sprites().find("hud.cell");
  ASSERT_NE(cell, nullptr);
  ASSERT_EQ(cell->frames, 3);
  const TestArt::Rgba& sheet = m_art.picture(cell->texture);
  ASSERT_GT(sheet.w, 0);
  const Mark faint = markOf(sheet.pixels, cell->x + 2 * cell->w, cell->y, cell->w, cell->h, sheet.w);
  expectReadsAsOnTheFirstWorld("the cell's faint mark", [&](const Colour& g) { return pictureContrast(faint, g); });
}

TEST_F(BattlefieldMarks, TheExtraPlacesRing) {
  constexpr int kSize = 80;
  ArtGen::cPainter painter("");
  painter.loadDefs(TestSupport::sourceDir() + "/data/art");
  ArtGen::cCanvas canvas(kSize, kSize);
  painter.drawDef(canvas, LevelGen::kPlaceRing, kSize / 2.0, kSize / 2.0);
  const Mark ring = markOf(canvas.rgba(), 0, 0, kSize, kSize, kSize);
  expectReadsAsOnTheFirstWorld("the place's ring", [&](const Colour& g) { return pictureContrast(ring, g); });
}

TEST_F(BattlefieldMarks, ThePricesOverTheMap) {
  const struct {
    const char* file;
    const char* tag;
    const char* what;
  } cases[] = {
      {"game/towerinfo.xml", "price", "the panel's price"},
      {"game/towers_bar.xml", "price", "the tower button's price"},
      {"game/towers_bar.xml", "price_disabled", "the tower button's price out of reach"},
  };
  for (const auto& c : cases) {
    const DataKit::XmlDocument layout = DataKit::readXmlFile(staged(c.file));
    const DataKit::cXmlElement* price = TestArt::findTag(*layout.root, c.tag);
    ASSERT_NE(price, nullptr) << c.what;
    const TestArt::Rgba& font = m_art.picture(price->get("texture"));
    ASSERT_GT(font.w, 0) << c.what;
    const Glyphs glyphs = glyphsOf(font);
    ASSERT_FALSE(glyphs.fill.empty()) << c.what;
    const std::uint32_t argb = static_cast<std::uint32_t>(std::stoul(price->get("color", "ffffffff"), nullptr, 16));
    const Colour tint{(argb >> 16 & 0xFF) / 255.0, (argb >> 8 & 0xFF) / 255.0, (argb & 0xFF) / 255.0};
    const double tint_alpha = (argb >> 24) / 255.0;
    const std::vector<double> values =
        perWorld(c.what, [&](const Colour& g) { return textContrast(glyphs, tint, tint_alpha, g); });
    for (std::size_t world = 0; world < values.size(); ++world)
      EXPECT_GE(values[world], kLegibleText) << c.what << " on world " << world;
  }
}

}  // namespace
