// The battlefield's camera: fitted and centred on the background at several
// screen sizes, the maximum zoom winning over the fit, and the conversions.
#include "game/controls/panzoom.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/gamestate.h"
#include "game/world/world.h"
#include "game_services.h"
#include "math/vector2.h"
#include "system/gfxrenderer.h"

namespace {

// One world whose missions live in game/w.xml, plus the cell picture that the world loads.
const char* const kWorlds =
    "<worlds><worlds><world path=\"game/w.xml\"><title string=\"t\"/></world></worlds>"
    "<cell rect=\"0 0 64 64\" frames=\"3\" cell_size=\"64\"/></worlds>";

// A single mission whose background has the given size and no zoom element.
std::string worldFile(Int width, Int height) {
  return "<world><mission lives=\"1\"><background><background rect=\"0 0 " + std::to_string(width) + " " +
         std::to_string(height) + "\"/></background></mission></world>";
}

class PanZoom : public ::testing::Test {
 protected:
  void TearDown() override {
    // Restores the globals to 1024 by 768 with no game state, and destroys the renderer that
    // applyView writes into, so the next test starts clean.
    g_game_state = nullptr;
    g_screen_width = 1024;
    g_screen_height = 768;
    gfxRenderer::destroyInstance();
  }

  void load(Int width, Int height) {
    // The data is written before the services start, and g_game_state is set before the world is
    // built and loads its mission.
    m_services.writeData("game/worlds.xml", kWorlds);
    m_services.writeData("game/w.xml", worldFile(width, height));
    m_services.start();
    m_state = std::make_unique<cGameState>();
    g_game_state = m_state.get();
    m_world = std::make_unique<cWorld>();
    m_world->selectWorld(0);
    m_world->loadMission(0);
  }

  Harness::cGameServices m_services;
  std::unique_ptr<cGameState> m_state;
  std::unique_ptr<cWorld> m_world;
};

TEST_F(PanZoom, ResetFitsAndCentresTheBackgroundAtEveryScreenSize) {
  load(1024, 768);
  struct Case {
    Int width, height;
    Float zoom, x, y;
  };
  // At 1366 by 768, the width ratio 1.334 beats the height ratio 1, and 768 / 1.334 = 575.7
  // visible rows leave (768 − 575.7) / 2 ≈ 96.1 above. At 1792, the zoom is 1.75 and 768 / 1.75 =
  // 438.9 leaves 164.57. At 800 by 600, the zoom stays 1, centring at (1024 − 800) / 2 = 112 and
  // (768 − 600) / 2 = 84. At 1024 by 1024, the height fits at 1024 / 768, and 768 columns leave
  // 128.
  for (const Case& c : {Case{1024, 768, 1.0f, 0.0f, 0.0f}, Case{1366, 768, 1366.0f / 1024.0f, 0.0f, (768.0f - 768.0f * 1024.0f / 1366.0f) * 0.5f},
                        Case{1792, 768, 1.75f, 0.0f, 164.57143f}, Case{800, 600, 1.0f, 112.0f, 84.0f},
                        Case{1024, 1024, 1024.0f / 768.0f, 128.0f, 0.0f}}) {
    g_screen_width = c.width;
    g_screen_height = c.height;
    // A new camera for each case, built after the globals hold that case's screen size.
    cPanZoom camera(m_world.get(), 1.75f, 1.0f);
    camera.reset();
    EXPECT_FLOAT_EQ(camera.getZoom(), c.zoom) << c.width << "x" << c.height;
    EXPECT_NEAR(camera.getOffsetX(), c.x, 1e-3f) << c.width << "x" << c.height;
    EXPECT_NEAR(camera.getOffsetY(), c.y, 1e-3f) << c.width << "x" << c.height;
  }
}

TEST_F(PanZoom, AFitAboveTheMaximumKeepsTheMaximumAndShowsMoreThanTheBackground) {
  load(1024, 768);
  g_screen_width = 2560;
  g_screen_height = 768;
  cPanZoom camera(m_world.get(), 1.75f, 1.0f);
  camera.reset();
  // 2560 / 1024 = 2.5 is above 1.75, so the zoom stays at 1.75. 2560 / 1.75 ≈ 1462.9 columns are
  // visible, which puts the offset at 1024 − 1462.9 ≈ −438.9.
  EXPECT_FLOAT_EQ(camera.getMinimumZoom(), 2.5f);
  EXPECT_FLOAT_EQ(camera.getZoom(), 1.75f);
  EXPECT_LT(camera.getOffsetX(), 0.0f);
  EXPECT_FLOAT_EQ(camera.getOffsetX(), 1024.0f - 2560.0f / 1.75f);
}

TEST_F(PanZoom, WithoutAZoomElementALargerBackgroundShowsItsCentreAtZoomOne) {
  load(2048, 1536);
  g_screen_width = 1024;
  g_screen_height = 768;
  cPanZoom camera(m_world.get(), 1.0f, 1.0f);
  camera.reset();
  // Fitting the 2048 by 1536 background on 1024 by 768 would need 0.5. The zoom stays at 1 and
  // centres at (2048 − 1024) / 2 = 512 and (1536 − 768) / 2 = 384.
  EXPECT_FLOAT_EQ(camera.getMinimumZoom(), 0.5f);
  EXPECT_FLOAT_EQ(camera.getZoom(), 1.0f);
  EXPECT_FLOAT_EQ(camera.getOffsetX(), 512.0f);
  EXPECT_FLOAT_EQ(camera.getOffsetY(), 384.0f);
}

TEST_F(PanZoom, ScreenToWorldAndBackReturnsThePoint) {
  load(1024, 768);
  g_screen_width = 1366;
  g_screen_height = 768;
  cPanZoom camera(m_world.get(), 1.75f, 1.0f);
  camera.reset();
  Vector2 point(700, 300);
  // Screen to world divides by the zoom and adds the offset. The x offset is 0 on this wider
  // screen, so only y moves by about 96.1.
  camera.screenToWorld(point);
  EXPECT_NEAR(point.x, 700.0f / camera.getZoom(), 1e-3f);
  EXPECT_NEAR(point.y, 300.0f / camera.getZoom() + camera.getOffsetY(), 1e-3f);
  camera.worldToScreen(point);
  EXPECT_NEAR(point.x, 700.0f, 1e-3f);
  EXPECT_NEAR(point.y, 300.0f, 1e-3f);
}

TEST_F(PanZoom, TheViewGoesToTheRenderer) {
  load(1024, 768);
  g_screen_width = 1366;
  g_screen_height = 768;
  cPanZoom camera(m_world.get(), 1.75f, 1.0f);
  camera.reset();
  camera.applyView();
  Float x = -1.0f;
  Float y = -1.0f;
  gfxRenderer::instance()->getViewOffset(x, y);
  // The renderer gets the camera's offsets. On this wider screen, y is the centring gap of about
  // 96.1.
  EXPECT_FLOAT_EQ(x, 0.0f);
  EXPECT_FLOAT_EQ(y, camera.getOffsetY());
  EXPECT_GT(y, 0.0f);
}

}  // namespace
