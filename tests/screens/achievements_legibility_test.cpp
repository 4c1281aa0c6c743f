// The achievements drawn on the offscreen driver with the data set's art and
// read back: the title and the message of an earned row and of a dimmed
// (not yet earned) row stand out from what lies behind them. Dimmed rows
// keep their see-through grey, so the card behind the rows must be one on
// which that grey reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/gamestate.h"
#include "game_harness.h"
#include "mainmenu/achievement.h"
#include "mainmenu/achievements.h"
#include "screen_picture.h"
#include "system/gfxrenderer.h"
#include "system/gui/guilist.h"
#include "system/gui/guitext.h"

namespace {

// Relative luminance (sRGB, 0..1) of a pixel of the picture.
double luminance(const Harness::cPicture& picture, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * picture.width + static_cast<std::size_t>(x)) * 3;
  double sum = 0.0;
  const double weights[3] = {0.2126, 0.7152, 0.0722};
  for (int c = 0; c < 3; ++c) {
    const double v = picture.rgb[i + c] / 255.0;
    sum += weights[c] * (v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
  }
  return sum;
}

// The contrast ratio between the text and its backdrop in a box of the
// picture: the backdrop is the box's median luminance, the text its pixel
// farthest from it.
double textContrast(const Harness::cPicture& picture, const Vector2& at, int width, int height) {
  std::vector<double> values;
  for (int y = static_cast<int>(at.y); y < static_cast<int>(at.y) + height; ++y)
    for (int x = static_cast<int>(at.x); x < static_cast<int>(at.x) + width; ++x)
      values.push_back(luminance(picture, x, y));
  if (values.empty()) return 1.0;
  std::vector<double> sorted(values);
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
  const double backdrop = sorted[sorted.size() / 2];
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  const double text = backdrop - *low > *high - backdrop ? *low : *high;
  return (std::max(text, backdrop) + 0.05) / (std::min(text, backdrop) + 0.05);
}

TEST(AchievementsRows, EarnedAndDimmedRowsReadOnTheirBackdrop) {
  // Grey text that is still read as text, though plainly dimmed; and the
  // ratio the usual guidelines ask of body text.
  constexpr double kDimmedLegible = 1.8;
  constexpr double kEarnedLegible = 4.5;
  Harness::cGameHarness game;
  ASSERT_TRUE(game.toMainMenu());
  game.createPlayer("Tester");
  game.frames(3);
  ASSERT_NE(g_game_state, nullptr);
  g_game_state->setInt("notification_already_shown", 1);
  cAchievements dialog;
  dialog.setVisible(true);
  gfxRenderer* renderer = gfxRenderer::instance();
  renderer->beginFrame();
  dialog.draw();
  renderer->endFrame();
  const Harness::cPicture picture = Harness::takePicture(1u << 20);
  ASSERT_EQ(picture.width, static_cast<UInt>(g_screen_width));

  struct Case {
    UInt row;
    double least;
  };
  for (const Case& c : {Case{0, kEarnedLegible}, Case{1, kDimmedLegible}}) {
    auto* row = dynamic_cast<cAchievement*>(dialog.list()->getItem(c.row));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->parts()[2]->getColor() == cAchievement::kDimmed, c.row == 1);
    auto* title = dynamic_cast<guiText*>(row->parts()[1].get());
    auto* message = dynamic_cast<guiText*>(row->parts()[2].get());
    ASSERT_TRUE(title && message);
    EXPECT_GT(textContrast(picture, title->getOrigin() + title->getPosition(), 120, 22), c.least)
        << "row " << c.row << " title";
    EXPECT_GT(textContrast(picture, message->getOrigin() + message->getPosition(), 240, 16), c.least)
        << "row " << c.row << " message";
  }
}

}  // namespace
