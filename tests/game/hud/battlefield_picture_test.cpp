// The battlefield as the player sees it, on the offscreen driver: the first
// mission in play with two towers, a hurt enemy on the road, the statistics
// panel, the towers bar and the HUD buttons, a selected tower with its panel
// and experience bar, and the mission-over banner. The frame, scaled down,
// is compared with the stored reference
// (tests/game/hud/reference/battlefield.png) within the tolerance of
// tests/harness/screen_picture.h; the picture taken is written to the
// test's folder. When the battlefield's look changes on purpose, that
// picture becomes the new reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "../tower_drag.h"
#include "app/modemachine.h"
#include "common/appmode.h"
#include "common/gamestate.h"
#include "common/gui/dialog.h"
#include "game/combat/enemybase.h"
#include "game/combat/enemymanager.h"
#include "game/combat/towersmanager.h"
#include "game/controls/hud/collectherotowers.h"
#include "game/game.h"
#include "game/world/path.h"
#include "game/world/world.h"
#include "game_harness.h"
#include "math/random.h"
#include "system/gfxrenderer.h"
#include "system/gui/guimanager.h"
#include "system/gui/guiobject.h"
#include "screen_picture.h"
#include "test_support.h"

namespace {

constexpr UInt kScaledWidth = 256;

class BattlefieldPicture : public ::testing::Test {
 protected:
  // A new tower of the type dropped on the cell centre through the pointer.
  void dragTower(cGame& battle, Int type, const Vector2& centre) {
    BattleTest::dropNewTower(m_game, battle, type, centre);
  }

  // The two buildable cell centres nearest the road's middle.
  static std::vector<Vector2> cellsByTheRoad(const cWorld& world) {
    const std::vector<Vector2>& samples = world.findPath(0)->getSamples();
    const Vector2 middle = samples[samples.size() / 2];
    std::vector<std::pair<Float, Vector2>> cells;
    const Float cell = static_cast<Float>(world.getCellSize());
    for (Int row = 0; row < world.getRows(); ++row)
      for (Int column = 0; column < world.getColumns(); ++column) {
        const Vector2 centre = world.getGridOrigin() + Vector2((static_cast<Float>(column) + 0.5f) * cell,
                                                               (static_cast<Float>(row) + 0.5f) * cell);
        if (world.isCellBuildable(column, row) && world.isBuildable(centre))
          cells.emplace_back((centre - middle).getLength(), centre);
      }
    std::stable_sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return {cells.at(0).second, cells.at(2).second};
  }

  // The first mission entered with two towers by the road; null when the
  // battlefield did not start.
  cGame* battleWithTwoTowers() {
    m_game.setFps(60.0f);
    m_game.frames(3);
    randomSeed(20261214);
    switchMode(kModeBattlefield, true);
    m_game.frames(2);
    cGame* battle = cGame::instance();
    if (battle)
      for (const Vector2& cell : cellsByTheRoad(*battle->getWorld())) dragTower(*battle, 0, cell);
    return battle;
  }

  Harness::cGameHarness m_game;
};

TEST_F(BattlefieldPicture, TheBattleWithItsHudBarsAndBannerLooksAsStored) {
  cGame* battle = battleWithTwoTowers();
  ASSERT_NE(battle, nullptr);
  ASSERT_EQ(battle->getTowers()->getTowerCount(), 2);

  // The battle runs until an enemy is hurt, then pauses.
  battle->setPaused(false);
  m_game.setFrameTime(0.05f);
  Int hurt = 0;
  for (Int frames = 0; frames < 2000 && hurt < 1; ++frames) {
    m_game.frames(1);
    hurt = 0;
    for (const auto& unit : battle->getEnemies()->getEnemies())
      hurt += unit->isTargetable() && unit->getHealthPercent() < 100;
  }
  ASSERT_GE(hurt, 1);
  battle->setPaused(true);
  battle->getTowers()->select(battle->getTowers()->getTowers().front());
  battle->getBanners()->start(false);
  battle->getBanners()->update(0.5f);
  m_game.frames(1);

  const Harness::cPicture picture = Harness::takePicture(kScaledWidth);
  EXPECT_GT(Harness::countColours(picture), 500u) << "the picture is not empty";
  EXPECT_TRUE(Harness::matchesReference(picture, "tests/game/hud/reference/battlefield.png",
                                        TestSupport::freshDir("picture") + "battlefield.png"));
}

// The frame that darkens the world's colours by the overlay as they are
// drawn and shows the hidden grid's marks painted into the background looks
// as the one that draws both as layers of their own: pixel for pixel within
// the rounding of the colours and the sampling of the shade at the corners.
TEST_F(BattlefieldPicture, TheFrameWithoutItsLayersLooksAsTheFrameWithThem) {
  cGame* battle = battleWithTwoTowers();
  ASSERT_NE(battle, nullptr);
  battle->setPaused(false);
  battle->startWave(0);
  m_game.setFrameTime(0.05f);
  for (Int frames = 0; frames < 2000 && battle->getEnemies()->getEnemies().size() < 4; ++frames) m_game.frames(1);
  ASSERT_GE(battle->getEnemies()->getEnemies().size(), 4u);
  battle->setPaused(true);
  m_game.frames(1);

  // The same moment drawn both ways, at full size.
  const auto drawn = [battle](Bool savings) {
    cGame::setFillSavings(savings);
    gfxRenderer* renderer = gfxRenderer::instance();
    renderer->beginFrame();
    battle->draw();
    renderer->endFrame();
    cGame::setFillSavings(true);
    return Harness::takePicture(1u << 16);
  };
  const Harness::cPicture saving = drawn(true);
  const Harness::cPicture layered = drawn(false);

  ASSERT_EQ(saving.rgb.size(), layered.rgb.size());
  ASSERT_FALSE(saving.rgb.empty());
  UInt largest = 0;
  Double total = 0.0;
  std::size_t off = 0;
  for (std::size_t i = 0; i < saving.rgb.size(); ++i) {
    const UInt difference = static_cast<UInt>(std::abs(saving.rgb[i] - layered.rgb[i]));
    largest = std::max(largest, difference);
    total += difference;
    off += difference > 3;
  }
  const Double channels = static_cast<Double>(saving.rgb.size());
  EXPECT_LE(total / channels, 1.0);
  EXPECT_LE(static_cast<Double>(off) / channels, 0.04);
  EXPECT_LE(largest, 12u);
}

// A question dims everything of the battlefield behind it, the paused title
// and the HUD's buttons too: with "Leave this mission?" open no pixel
// around its panel is brighter than the backdrop (black at 0xa0) leaves the
// same frame drawn without it.
TEST_F(BattlefieldPicture, AQuestionDimsTheWholeBattlefieldThePausedTitleToo) {
  m_game.setFps(60.0f);
  m_game.frames(3);
  switchMode(kModeBattlefield, true);
  m_game.frames(2);
  cGame* battle = cGame::instance();
  ASSERT_NE(battle, nullptr);
  ASSERT_TRUE(battle->getHud()->findById(kHudPauseTitle)->isVisible());
  const auto drawn = [battle]() {
    gfxRenderer* renderer = gfxRenderer::instance();
    renderer->beginFrame();
    battle->draw();
    renderer->endFrame();
    return Harness::takePicture(1u << 16);
  };
  const Harness::cPicture open = drawn();
  battle->showExitConfirmation();
  const cDialog* question = battle->getConfirmation();
  ASSERT_NE(question, nullptr);
  const Harness::cPicture asked = drawn();
  ASSERT_EQ(open.rgb.size(), asked.rgb.size());
  ASSERT_EQ(open.width, static_cast<UInt>(g_screen_width));
  const Float left = question->getOrigin().x, top = question->getOrigin().y;
  const Float right = left + static_cast<Float>(question->getBoundingBox().x);
  const Float bottom = top + static_cast<Float>(question->getBoundingBox().y);
  const Double kept = 1.0 - 160.0 / 255.0;
  Int brighter = 0;
  for (UInt y = 0; y < asked.height; ++y)
    for (UInt x = 0; x < asked.width; ++x) {
      const Float fx = static_cast<Float>(x), fy = static_cast<Float>(y);
      if (fx >= left && fx < right && fy >= top && fy < bottom) continue;
      for (UInt c = 0; c < 3; ++c) {
        const std::size_t i = (static_cast<std::size_t>(y) * asked.width + x) * 3 + c;
        brighter += asked.rgb[i] > open.rgb[i] * kept + 6.0;
      }
    }
  EXPECT_EQ(brighter, 0);
}

}  // namespace
