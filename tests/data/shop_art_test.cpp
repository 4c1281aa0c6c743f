// The shop's and the HUD's art as the staged layouts point at it: each
// upgrade node's icons (the shop's level button, the perk's shop and panel
// icons) and each type's tab show their own battlefield tower, found in
// the icon nearer to it than to any other node's tower; and the HUD's money
// and lives buttons wear the badge that offers more for stars.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "built_picture.h"
#include "sprite_list.h"
#include "xml.h"

namespace {

const char* const kNodes[] = {"bolt",    "repeater", "longshot", "mortar",  "quake", "rust",
                              "lantern", "freeze",   "ember",    "harpoon", "flak",  "storm"};

// A frame of a picture: the texture and frame 0's cell.
struct Cell {
  const TestArt::Rgba* picture = nullptr;
  int x = 0, y = 0, w = 0, h = 0;
};

// A node's tower as the battlefield draws it at rest: head over platform,
// centred in 64 x 64, as colour and coverage.
struct Tower {
  static constexpr int kSize = 64;
  std::vector<double> rgb = std::vector<double>(kSize * kSize * 3, 0.0);
  std::vector<double> alpha = std::vector<double>(kSize * kSize, 0.0);
};

class ShopArt : public ::testing::Test {
 protected:
  // The cell a staged layout's element draws (texture="..." rect="x y w h").
  Cell cellOf(const DataKit::cXmlElement* element) {
    Cell cell;
    if (!element) return cell;
    std::istringstream rect(element->get("rect"));
    rect >> cell.x >> cell.y >> cell.w >> cell.h;
    cell.picture = &m_art.picture(element->get("texture"));
    return cell;
  }

  Cell cellOf(const std::string& sprite) {
    Cell cell;
    const DataKit::SpriteInfo* info = m_art.sprites().find(sprite);
    if (!info) return cell;
    cell = {&m_art.picture(info->texture), info->x, info->y, info->w, info->h};
    return cell;
  }

  Tower tower(const std::string& node) {
    Tower t;
    for (const char* part : {"_platform", "_head"}) {
      const Cell cell = cellOf("towers." + node + part);
      EXPECT_NE(cell.picture, nullptr) << node << part;
      if (!cell.picture || cell.picture->w == 0) continue;
      const int ox = (Tower::kSize - cell.w) / 2, oy = (Tower::kSize - cell.h) / 2;
      for (int y = 0; y < cell.h; ++y)
        for (int x = 0; x < cell.w; ++x) {
          const unsigned char* from = cell.picture->at(cell.x + x, cell.y + y);
          const double a = from[3] / 255.0;
          const std::size_t to = static_cast<std::size_t>(y + oy) * Tower::kSize + x + ox;
          for (int c = 0; c < 3; ++c) t.rgb[to * 3 + c] = t.rgb[to * 3 + c] * (1.0 - a) + from[c] * a;
          t.alpha[to] = t.alpha[to] * (1.0 - a) + a;
        }
    }
    return t;
  }

  // The mean channel difference between the tower's solid pixels and the
  // icon, the tower laid centred over the icon at the best of the sizes a
  // picture frame can leave it (60 % to 96 % of the icon's width).
  static double distance(const Tower& t, const Cell& icon) {
    double best = 255.0;
    for (double share = 0.60; share < 0.965; share += 0.02) {
      const double scale = icon.w * share / Tower::kSize;
      double sum = 0.0;
      int count = 0;
      for (int v = 0; v < Tower::kSize; ++v)
        for (int u = 0; u < Tower::kSize; ++u) {
          const std::size_t i = static_cast<std::size_t>(v) * Tower::kSize + u;
          if (t.alpha[i] < 0.9) continue;
          const int x = icon.x + static_cast<int>(icon.w / 2.0 + (u + 0.5 - Tower::kSize / 2.0) * scale);
          const int y = icon.y + static_cast<int>(icon.h / 2.0 + (v + 0.5 - Tower::kSize / 2.0) * scale);
          const unsigned char* p = icon.picture->at(x, y);
          for (int c = 0; c < 3; ++c) sum += std::fabs(t.rgb[i * 3 + c] - p[c]);
          count += 3;
        }
      if (count > 0) best = std::min(best, sum / count);
    }
    return best;
  }

  TestArt::cBuiltArt m_art;
};

TEST_F(ShopArt, EachNodesIconsShowItsOwnBattlefieldTower) {
  // The mean channel difference below which the icon shows the tower (a
  // scaled copy differs by its filtering and the barrel laid over it).
  constexpr double kSameTower = 25.0;
  const DataKit::XmlDocument shop = DataKit::readXmlFile(std::string(STAGE_DIR) + "/shop/shop.xml");
  const DataKit::XmlDocument perks = DataKit::readXmlFile(std::string(STAGE_DIR) + "/common/perks.xml");
  std::map<std::string, const DataKit::cXmlElement*> perk_of;
  if (const DataKit::cXmlElement* list = TestArt::findTag(*perks.root, "perks"))
    for (const DataKit::cXmlElement* perk : list->children("perk")) perk_of[perk->get("name")] = perk;
  std::vector<Tower> towers;
  for (const char* node : kNodes) towers.push_back(tower(node));

  for (std::size_t n = 0; n < std::size(kNodes); ++n) {
    const std::string node = kNodes[n];
    const DataKit::cXmlElement* level = TestArt::findTag(*shop.root, "perk_" + node);
    const DataKit::cXmlElement* perk = perk_of["perk_" + node];
    ASSERT_NE(level, nullptr) << node;
    ASSERT_NE(perk, nullptr) << node;
    const std::pair<const char*, Cell> icons[] = {
        {"shop level button", cellOf(level->child("button") ? level->child("button")->child("out") : nullptr)},
        {"shop icon", cellOf(perk->child("icon_shop"))},
        {"panel icon", cellOf(perk->child("icon_game"))},
    };
    for (const auto& [what, icon] : icons) {
      SCOPED_TRACE(node + " " + what);
      ASSERT_NE(icon.picture, nullptr);
      ASSERT_GT(icon.picture->w, 0);
      const double own = distance(towers[n], icon);
      EXPECT_LT(own, kSameTower);
      for (std::size_t other = 0; other < std::size(kNodes); ++other) {
        if (other == n) continue;
        EXPECT_LT(own, distance(towers[other], icon)) << "looks more like " << kNodes[other];
      }
    }
  }
}

// Each tower type's tab shows the type's root tower, as the battlefield
// draws it, in the square at the tab's left end.
TEST_F(ShopArt, EachTabShowsItsTypesRootTower) {
  constexpr double kSameTower = 25.0;
  constexpr int kIconLeft = 4, kIconTop = 4, kIconSize = 48;
  const std::pair<const char*, std::size_t> tabs[] = {{"a", 0}, {"b", 3}, {"c", 6}, {"d", 9}};
  std::vector<Tower> towers;
  for (const char* node : kNodes) towers.push_back(tower(node));
  for (const auto& [tab, root] : tabs) {
    SCOPED_TRACE(std::string("tab ") + tab);
    Cell icon = cellOf(std::string("shop.tab_") + tab + "_out");
    ASSERT_NE(icon.picture, nullptr);
    icon = {icon.picture, icon.x + kIconLeft, icon.y + kIconTop, kIconSize, kIconSize};
    const double own = distance(towers[root], icon);
    EXPECT_LT(own, kSameTower);
    for (std::size_t other = 0; other < std::size(kNodes); ++other) {
      if (other == root) continue;
      EXPECT_LT(own, distance(towers[other], icon)) << "looks more like " << kNodes[other];
    }
  }
}

// The badge that offers money and lives for stars: a green disc in the
// lower right quarter of the HUD's money and lives buttons, up and pressed.
TEST_F(ShopArt, TheMoneyAndLivesButtonsWearTheOfferBadge) {
  const DataKit::XmlDocument hud = DataKit::readXmlFile(std::string(STAGE_DIR) + "/game/statistic.xml");
  for (const char* name : {"btnmoney", "btnlives"})
    for (const char* state : {"out", "pressed"}) {
      SCOPED_TRACE(std::string(name) + " " + state);
      const DataKit::cXmlElement* button = TestArt::findTag(*hud.root, name);
      ASSERT_TRUE(button && button->child("button"));
      const Cell cell = cellOf(button->child("button")->child(state));
      ASSERT_NE(cell.picture, nullptr);
      ASSERT_GT(cell.picture->w, 0);
      int green = 0, seen = 0;
      for (int y = cell.h / 2; y < cell.h; ++y)
        for (int x = cell.w / 2; x < cell.w; ++x, ++seen) {
          const unsigned char* p = cell.picture->at(cell.x + x, cell.y + y);
          green += p[3] > 200 && p[1] > p[0] + 40 && p[1] > p[2] + 40;
        }
      EXPECT_GT(green, seen / 5) << green << " green pixels of " << seen;
    }
}

}  // namespace
