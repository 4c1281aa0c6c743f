// The battlefield as the player sees it, on the offscreen driver: the first
// mission in play with two towers, a hurt enemy on the road, the statistics
// panel, the towers bar and the HUD buttons, a selected tower with its panel
// and experience bar, and the mission-over banner. The frame, scaled down, is compared with the stored
// reference (tests/game/hud/reference/battlefield.png) within a tolerance;
// on a mismatch the picture taken is written to the test's folder. When the
// battlefield's look changes on purpose, that picture becomes the new
// reference.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "app/modemachine.h"
#include "common/appmode.h"
#include "common/gamestate.h"
#include "game/combat/enemybase.h"
#include "game/enemymanager.h"
#include "game/game.h"
#include "game/hud/collectherotowers.h"
#include "game/panzoom.h"
#include "game/towersmanager.h"
#include "game/world/path.h"
#include "game/world/world.h"
#include "game_harness.h"
#include "graphics/cgraphics.h"
#include "math/random.h"
#include "platform/gfx/device.h"
#include "test_support.h"

namespace {

constexpr Float kDragOffsetY = -48.0f;  // floating_tower_delta_ipad of towers.xml
constexpr UInt kScaledWidth = 256;

struct Picture {
  UInt width = 0;
  UInt height = 0;
  std::vector<std::uint8_t> rgb;
};

// The back buffer averaged over square blocks, down to about 256 wide.
Picture takePicture() {
  auto* graphics = dynamic_cast<Engine::cGraphics*>(Engine::iGraphics::instance());
  Picture picture;
  if (!graphics) return picture;
  std::vector<UInt> argb;
  UInt width = 0, height = 0;
  graphics->getDevice()->readBackBuffer(argb, width, height);
  const UInt block = std::max(1u, width / kScaledWidth);
  picture.width = width / block;
  picture.height = height / block;
  for (UInt y = 0; y < picture.height; ++y) {
    for (UInt x = 0; x < picture.width; ++x) {
      UInt sum[3] = {0, 0, 0};
      for (UInt dy = 0; dy < block; ++dy)
        for (UInt dx = 0; dx < block; ++dx) {
          const UInt c = argb[static_cast<std::size_t>(y * block + dy) * width + x * block + dx];
          sum[0] += (c >> 16) & 0xFFu;
          sum[1] += (c >> 8) & 0xFFu;
          sum[2] += c & 0xFFu;
        }
      for (UInt channel : sum) picture.rgb.push_back(static_cast<std::uint8_t>(channel / (block * block)));
    }
  }
  return picture;
}

Bool readPicture(const std::string& path, Picture& out) {
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  out.width = image.width;
  out.height = image.height;
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  const Bool read = png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return read;
}

void writePicture(const std::string& path, const Picture& picture) {
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  image.width = picture.width;
  image.height = picture.height;
  image.format = PNG_FORMAT_RGB;
  png_image_write_to_file(&image, path.c_str(), 0, picture.rgb.data(), 0, nullptr);
}

class BattlefieldPicture : public ::testing::Test {
 protected:
  // A new tower of the type dropped on the cell centre through the pointer.
  void dragTower(cGame& battle, Int type, const Vector2& centre) {
    const Float zoom = battle.getPanZoom()->getZoom();
    Vector2 screen = centre - Vector2(0.0f, kDragOffsetY / zoom);
    battle.getPanZoom()->worldToScreen(screen);
    m_game.pointerDown(screen + Vector2(4.0f, 4.0f));
    m_game.frames(1);
    battle.getTowers()->startDrag(type, kDragNewTower);
    m_game.pointerMove(screen);
    m_game.frames(2);
    m_game.pointerUp(screen);
    m_game.frames(2);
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

  Harness::cGameHarness m_game;
};

TEST_F(BattlefieldPicture, TheBattleWithItsHudBarsAndBannerLooksAsStored) {
  m_game.setFps(60.0f);
  m_game.frames(3);
  randomSeed(20261214);
  switchMode(kModeBattlefield, true);
  m_game.frames(2);
  cGame* battle = cGame::instance();
  ASSERT_NE(battle, nullptr);
  for (const Vector2& cell : cellsByTheRoad(*battle->getWorld())) dragTower(*battle, 0, cell);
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

  const Picture picture = takePicture();
  ASSERT_GT(picture.width, 0u);
  std::set<UInt> colours;
  for (std::size_t i = 0; i + 2 < picture.rgb.size(); i += 3)
    colours.insert(static_cast<UInt>(picture.rgb[i]) << 16 | static_cast<UInt>(picture.rgb[i + 1]) << 8 |
                   picture.rgb[i + 2]);
  EXPECT_GT(colours.size(), 500u) << "the picture is not empty";

  const std::string actual = TestSupport::freshDir("picture") + "battlefield.png";
  Picture reference;
  const std::string stored = TestSupport::sourceDir() + "/tests/game/hud/reference/battlefield.png";
  if (!readPicture(stored, reference)) {
    writePicture(actual, picture);
    FAIL() << "no reference at " << stored << "; the picture taken is " << actual;
  }
  ASSERT_EQ(reference.width, picture.width);
  ASSERT_EQ(reference.height, picture.height);
  // Renderers differ by a little everywhere and by much at a few edges.
  double sum = 0.0;
  std::size_t far = 0;
  for (std::size_t i = 0; i < picture.rgb.size(); ++i) {
    const Int difference = std::abs(static_cast<Int>(picture.rgb[i]) - static_cast<Int>(reference.rgb[i]));
    sum += difference;
    far += difference > 48;
  }
  const double mean = sum / static_cast<double>(picture.rgb.size());
  const double far_share = static_cast<double>(far) / static_cast<double>(picture.rgb.size());
  if (mean > 3.0 || far_share > 0.02) writePicture(actual, picture);
  EXPECT_LE(mean, 3.0) << "the picture taken is " << actual;
  EXPECT_LE(far_share, 0.02) << "the picture taken is " << actual;
}

}  // namespace
