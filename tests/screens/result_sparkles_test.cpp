// The won mission's dialog drawn on the offscreen driver with the data set's
// art and effects while it counts, read back every few frames: the gold
// stars that burst as a count starts never lie on a counted number. The
// numbers are white on the dark panel, so a yellow pixel inside a number's
// box is a star.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/explodingmanager.h"
#include "game/controls/dialogs/nextmission.h"
#include "game_harness.h"
#include "screen_picture.h"
#include "system/gfxfont.h"
#include "system/gfxrenderer.h"
#include "system/gui/animatedtext.h"

namespace {

// A pixel the stars' gold makes: far more red than blue, and bright.
bool isGold(const Harness::cPicture& picture, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * picture.width + static_cast<std::size_t>(x)) * 3;
  const int r = picture.rgb[i], b = picture.rgb[i + 2];
  return r > 140 && r - b > 70;
}

// The gold pixels in the box of a right-aligned counter's number.
int goldOnNumber(const Harness::cPicture& picture, const cAnimatedText& counter) {
  const gfxFont* font = counter.getFont();
  if (!font || !counter.isVisible()) return 0;
  Vector2 at;
  counter.getScreenPosition(at);
  const int right = static_cast<int>(at.x), top = static_cast<int>(at.y);
  const int left = right - static_cast<int>(font->measureText(counter.getText().c_str(), false));
  const int bottom = top + static_cast<int>(font->getLineHeight());
  int gold = 0;
  for (int y = std::max(top, 0); y < std::min(bottom, static_cast<int>(picture.height)); ++y)
    for (int x = std::max(left, 0); x < std::min(right, static_cast<int>(picture.width)); ++x)
      gold += isGold(picture, x, y) ? 1 : 0;
  return gold;
}

TEST(ResultSparkles, TheCountsStarsKeepOffTheNumbers) {
  constexpr Float kStep = 1.0f / 60.0f;
  constexpr int kFrames = 360;
  constexpr int kEveryFrames = 3;
  Harness::cGameHarness game;
  ASSERT_TRUE(game.toMainMenu());
  game.createPlayer("Tester");
  // Effects are made only while the game runs smoothly.
  game.setFps(60.0f);
  game.frames(3);
  cExplodingManager* effects = cExplodingManager::instance();
  ASSERT_NE(effects, nullptr);
  // The four counted numbers, wide ones.
  MissionResult result;
  result.m_kills = 888;
  result.m_towers_built = 88;
  result.m_money_spent = 8888;
  result.m_money_left = 888;
  cNextMission dialog;
  dialog.setResult(4, result);
  dialog.setVisible(true);
  gfxRenderer* renderer = gfxRenderer::instance();
  int gold_seen = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    dialog.update(kStep);
    effects->updateAll(kStep);
    if (frame % kEveryFrames != 0) continue;
    renderer->beginFrame();
    dialog.draw();
    renderer->endFrame();
    const Harness::cPicture picture = Harness::takePicture(1u << 20);
    ASSERT_EQ(picture.width, static_cast<UInt>(g_screen_width));
    for (Int phase = 0; phase < cNextMission::kPhaseCount; ++phase) {
      const auto* counter =
          dynamic_cast<const cAnimatedText*>(dialog.findWidget(cNextMission::kFirstStatistic + 2 * phase + 1));
      ASSERT_NE(counter, nullptr);
      const int gold = goldOnNumber(picture, *counter);
      EXPECT_EQ(gold, 0) << "count " << phase << " at frame " << frame;
      gold_seen += gold;
    }
  }
  EXPECT_EQ(dialog.getPhase(), cNextMission::kPhaseCount) << "the counting ended";
  EXPECT_EQ(dialog.getCountEffectCount(), static_cast<std::size_t>(cNextMission::kPhaseCount))
      << "every count burst";
  EXPECT_EQ(gold_seen, 0);
}

}  // namespace
