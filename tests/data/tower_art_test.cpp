// The built tower art read back as a player sees it on the battlefield: a
// type's three nodes (platform under head) differ clearly from each other,
// and a tower's three rank marks differ clearly from one rank to the next.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "built_picture.h"
#include "sprite_list.h"

namespace {

// Mean difference per colour channel (0..255) above which two pictures are
// told apart at a glance.
constexpr double kClearlyApart = 24.0;

class TowerArt : public ::testing::Test {
 protected:
  // A frame of a sprite laid over a mid grey ground (as RGB), size x size,
  // centred; sprites smaller than the box are centred in it.
  std::vector<double> picture(const std::vector<std::pair<std::string, int>>& layers, int size) {
    std::vector<double> rgb(static_cast<std::size_t>(size * size * 3), 128.0);
    for (const auto& [name, frame] : layers) {
      const DataKit::SpriteInfo* info = m_art.sprites().find(name);
      EXPECT_NE(info, nullptr) << name;
      if (!info) continue;
      const TestArt::Rgba& image = m_art.picture(info->texture);
      EXPECT_GT(image.w, 0) << info->texture;
      if (image.w == 0) continue;
      const int ox = (size - info->w) / 2, oy = (size - info->h) / 2;
      for (int y = 0; y < info->h; ++y)
        for (int x = 0; x < info->w; ++x) {
          const int tx = x + ox, ty = y + oy;
          if (tx < 0 || ty < 0 || tx >= size || ty >= size) continue;
          const std::size_t from =
              (static_cast<std::size_t>(info->y + y) * image.w + info->x + frame * info->w + x) * 4;
          const double alpha = image.pixels[from + 3] / 255.0;
          const std::size_t to = (static_cast<std::size_t>(ty) * size + tx) * 3;
          for (int c = 0; c < 3; ++c) rgb[to + c] = rgb[to + c] * (1.0 - alpha) + image.pixels[from + c] * alpha;
        }
    }
    return rgb;
  }

  static double meanDifference(const std::vector<double>& a, const std::vector<double>& b) {
    double sum = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += std::fabs(a[i] - b[i]);
    return a.empty() ? 0.0 : sum / static_cast<double>(a.size());
  }

  TestArt::cBuiltArt m_art;
};

// Each type's root and its two branches.
const std::vector<std::vector<std::string>> kTypes = {
    {"bolt", "repeater", "longshot"},
    {"mortar", "quake", "rust"},
    {"lantern", "freeze", "ember"},
    {"harpoon", "flak", "storm"},
};

TEST_F(TowerArt, ATypesNodesDifferClearly) {
  for (const auto& nodes : kTypes)
    for (std::size_t i = 0; i < nodes.size(); ++i)
      for (std::size_t j = i + 1; j < nodes.size(); ++j) {
        SCOPED_TRACE(nodes[i] + " / " + nodes[j]);
        auto tower = [this](const std::string& node) {
          return picture({{"towers." + node + "_platform", 0}, {"towers." + node + "_head", 0}}, 64);
        };
        EXPECT_GT(meanDifference(tower(nodes[i]), tower(nodes[j])), kClearlyApart);
      }
}

TEST_F(TowerArt, ARanksMarkDiffersClearlyFromTheNext) {
  for (const auto& nodes : kTypes)
    for (const std::string& node : nodes)
      for (const char* size : {"rank", "medium", "big"})
        for (int rank = 0; rank + 1 < 3; ++rank) {
          const std::string name = "perks.perk_" + node + "_" + size;
          SCOPED_TRACE(name + " rank " + std::to_string(rank));
          const int box = m_art.sprites().find(name) ? m_art.sprites().find(name)->w : 0;
          ASSERT_GT(box, 0);
          EXPECT_GT(meanDifference(picture({{name, rank}}, box), picture({{name, rank + 1}}, box)), kClearlyApart);
        }
}

}  // namespace
