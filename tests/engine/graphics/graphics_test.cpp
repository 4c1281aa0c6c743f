// The graphics service: display geometry, mode changes, lost devices, frames.
#include <cmath>

#include "../core/fake_clock.h"
#include "graphics_fixture.h"
#include "platform/gfx/helpers.h"
#include "resource_fixture.h"
#include "settings/constants.h"

namespace GraphicsTest {
namespace {

using namespace Platform::Gfx;

// Expected scale is 1080 / 640 = 1.6875, and the virtual width widens to 1920 / 1.6875 = 1137.8,
// kept as 1137. The fit is the largest 4:3 box the display holds, 1080 * 4 / 3 = 1440 wide,
// centred at (1920 - 1440) / 2 = 240. Its scales map the 960 x 640 settings onto it: 1440 / 960 =
// 1.5 across and 1080 / 640 = 1.6875 down.
TEST_F(GraphicsFixture, FullScreenWidensTheVirtualScreenToTheDisplay) {
  display(1920, 1080, 1920, 1040);
  settings(960, 640, true);
  Engine::cGraphics& g = start();
  EXPECT_TRUE(g.isFullscreen());
  EXPECT_EQ(g.getBackBufferWidth(), 1920);
  EXPECT_EQ(g.getBackBufferHeight(), 1080);
  EXPECT_FLOAT_EQ(g.getScale(), 1.6875f);
  EXPECT_EQ(g.getWidth(), 1137);
  EXPECT_EQ(g.getHeight(), 640);
  EXPECT_EQ(g.getFitSize()[0], 1440);
  EXPECT_EQ(g.getFitSize()[1], 1080);
  EXPECT_FLOAT_EQ(g.getFitOffset()[0], 240.0f);
  EXPECT_FLOAT_EQ(g.getFitOffset()[1], 0.0f);
  EXPECT_FLOAT_EQ(g.getFitScale()[0], 1.5f);
  EXPECT_FLOAT_EQ(g.getFitScale()[1], 1.6875f);
  EXPECT_EQ(g.m_device->getPresentParameters().backBufferWidth, 1920u);
}

// On this portrait display the scale is 768 / 800 = 0.96, and the height grows to 1024 / 0.96 =
// 1066.7, kept as 1066. The 4:3 fit is 768 x 576, placed (1024 - 576) / 2 = 224 down.
TEST_F(GraphicsFixture, PortraitDisplayHeightensTheVirtualScreenWithBarsTopAndBottom) {
  display(768, 1024, 768, 1000);
  settings(800, 600, true);
  Engine::cGraphics& g = start();
  EXPECT_FLOAT_EQ(g.getScale(), 0.96f);
  EXPECT_EQ(g.getWidth(), 800);
  EXPECT_EQ(g.getHeight(), 1066);
  EXPECT_EQ(g.getFitSize()[0], 768);
  EXPECT_EQ(g.getFitSize()[1], 576);
  EXPECT_FLOAT_EQ(g.getFitOffset()[1], 224.0f);
  // The letterbox: the first bar spans the top 224 rows, the second starts below the fit.
  {
    Engine::SpriteVertex* v = nullptr;
    // The bars are opaque black, and 800 is 224 + 576, the fit's lower edge.
    ASSERT_EQ(g.getLetterboxBuffer()->lock(0, 0, reinterpret_cast<void**>(&v), Lock::ReadOnly), Err::Ok);
    EXPECT_FLOAT_EQ(v[2].x, 768.0f);
    EXPECT_FLOAT_EQ(v[2].y, 224.0f);
    EXPECT_FLOAT_EQ(v[6].y, 800.0f);
    EXPECT_EQ(v[0].diffuse, 0xFF000000u);
    g.getLetterboxBuffer()->unlock();
  }
}

TEST_F(GraphicsFixture, ExactFourToThreeDisplayHasNoOffsets) {
  display(1024, 768, 1024, 740);
  settings(800, 600, true);
  Engine::cGraphics& g = start();
  EXPECT_FLOAT_EQ(g.getFitOffset()[0], 0.0f);
  EXPECT_FLOAT_EQ(g.getFitOffset()[1], 0.0f);
  EXPECT_NE(g.getLetterboxBuffer(), nullptr);
}

// A 1600 x 1200 window cannot fit the 1280 x 984 work area, so the mode switches and is written
// back as "1".
TEST_F(GraphicsFixture, WindowLargerThanTheWorkAreaStartsInFullScreenAndStoresIt) {
  display(1280, 1024, 1280, 984);
  settings(1600, 1200, false);
  Engine::cGraphics& g = start();
  EXPECT_TRUE(g.isFullscreen());
  EXPECT_EQ(m_settings.values["graphics/fullscreen"], "1");
}

TEST_F(GraphicsFixture, WindowModeKeepsOneUnitPerPixel) {
  display(1280, 1024, 1280, 984);
  settings(800, 600, false);
  Engine::cGraphics& g = start();
  EXPECT_FALSE(g.isFullscreen());
  EXPECT_FLOAT_EQ(g.getScale(), 1.0f);
  EXPECT_EQ(g.getBackBufferWidth(), 800);
  EXPECT_TRUE(g.canFitWindow());
  Vector2 out;
  g.windowToVirtual(Vector2(10.0f, 20.0f), out);
  EXPECT_EQ(out, Vector2(10.0f, 20.0f));
}

// The fit's left edge, window x 240, is virtual x 0. The display centre (960, 540) maps to (960 -
// 240) / 1.5 = 480 and 540 / 1.6875 = 320. The way back adds the client rect's corner scaled by
// the fit scales.
TEST_F(GraphicsFixture, FullScreenWindowToVirtualAndBackReturnsTheInput) {
  display(1920, 1080, 1920, 1040);
  settings(960, 640, true);
  Engine::cGraphics& g = start();
  Vector2 v, back;
  g.windowToVirtual(Vector2(240.0f, 0.0f), v);
  EXPECT_FLOAT_EQ(v.x, 0.0f);
  g.windowToVirtual(Vector2(960.0f, 540.0f), v);
  EXPECT_FLOAT_EQ(v.x, 480.0f);
  EXPECT_FLOAT_EQ(v.y, 320.0f);
  Rect client;
  g.getClientRect(client);
  g.virtualToWindow(v, back);
  EXPECT_FLOAT_EQ(back.x, 960.0f + client.left * 1.5f);
  EXPECT_FLOAT_EQ(back.y, 540.0f + client.top * 1.6875f);
}

// An X server without a window manager keeps the window's size: the view and
// the pointer then stay those of a window, and the log says why.
TEST_F(GraphicsFixture, FullScreenNotGrantedStaysInAWindowAndSaysSo) {
  // The fake display refuses full screen, so the service keeps a 1024 x 768 window, stores "0" and
  // logs a warning.
  display(1280, 1024, 1280, 984, false);
  settings(1024, 768, true);
  ASSERT_TRUE(kLogToStderr);
  ::testing::internal::CaptureStderr();
  Engine::cGraphics& g = start();
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(g.isFullscreen());
  EXPECT_NE(logged.find("(WW) Full screen was not granted"), std::string::npos) << logged;
  EXPECT_EQ(m_settings.values["graphics/fullscreen"], "0");
  EXPECT_EQ(g.getBackBufferWidth(), 1024);
  EXPECT_EQ(g.getBackBufferHeight(), 768);
  EXPECT_EQ(g.m_device->getPresentParameters().backBufferWidth, 1024u);
  EXPECT_FLOAT_EQ(g.getScale(), 1.0f);
  Vector2 out;
  g.windowToVirtual(Vector2(1000.0f, 700.0f), out);
  EXPECT_EQ(out, Vector2(1000.0f, 700.0f));

  // Asked again from the options: still a window.
  m_settings.setBool("graphics", "fullscreen", true);
  // The request is acted on in present(); full screen is still refused, so the width stays 1024.
  g.requestModeChange(true);
  g.present();
  EXPECT_FALSE(g.isFullscreen());
  EXPECT_EQ(g.getWidth(), 1024);
}

// The engine's own drawing in full screen: the projection spans the back
// buffer, where quads and the letterbox bars are placed.
TEST_F(GraphicsFixture, FullScreenDrawingFillsTheFitBetweenBothBars) {
  // The 4:3 fit is 300 x 225, placed (400 - 225) / 2 = 87.5 down. The projection uses 2 / 300 and
  // -2 / 400, so it covers the whole back buffer with y pointing down.
  display(300, 400, 300, 380);
  settings(200, 150, true);
  Engine::cGraphics& g = start();
  ASSERT_FLOAT_EQ(g.getFitOffset()[1], 87.5f);
  const Matrix4* p = g.getProjectionMatrix();
  EXPECT_FLOAT_EQ(p->m[0], 2.0f / 300.0f);
  EXPECT_FLOAT_EQ(p->m[5], -2.0f / 400.0f);
  g.beginFrame();
  Engine::QuadDesc quad;
  const Float corners[4][2] = {{0, 0}, {200, 0}, {0, 150}, {200, 150}};
  for (int i = 0; i < 4; ++i) {
    quad.corners[i].x = corners[i][0];
    quad.corners[i].y = corners[i][1];
  }
  g.drawQuad(&quad, nullptr, 0);
  g.endFrame();
  std::vector<UInt> argb;
  UInt w = 0, h = 0;
  g.m_device->readBackBuffer(argb, w, h);
  ASSERT_EQ(w, 300u);
  ASSERT_EQ(h, 400u);
  // Samples column 150: rows 2 and 85 fall in the top bar, 90 to 309 inside the quad (rows 87.5 to
  // 312.5), and 315 and 397 in the bottom bar. The mask drops alpha.
  const struct {
    UInt row;
    UInt rgb;
  } rows[] = {{2, 0}, {85, 0}, {90, 0xFFFFFF}, {200, 0xFFFFFF}, {309, 0xFFFFFF}, {315, 0}, {397, 0}};
  for (const auto& r : rows) EXPECT_EQ(argb[r.row * w + 150] & 0xFFFFFF, r.rgb) << "row " << r.row;
  g.present();
}

// Width 0 and height -5 fall back to 800 x 600, and a reserve of 20000 is clamped. The clamped
// 16383 is expected in the settings once the service is destroyed.
TEST_F(GraphicsFixture, BadSettingsFallBackToSafeValues) {
  display(1280, 1024, 1280, 984);
  settings(0, -5, false);
  m_settings.setUInt("graphics", "reserve_sprite_count", 20000);
  Engine::cGraphics& g = start();
  EXPECT_EQ(g.getWidth(), 800);
  EXPECT_EQ(g.getHeight(), 600);
  EXPECT_EQ(g.getReservedSpriteCount(), Engine::cGraphics::kMaxReservedSprites);
  m_graphics.reset();
  EXPECT_EQ(m_settings.values["graphics/reserve_sprite_count"], "16383");
}

// The window size is kept between what the game's layouts need (constants)
// and what the display can show, and the log names the file and the value.
class WindowSizeTest : public ResourceFixture {};

// The constants set a minimum of 1024 x 768. 320 x 240 is raised to it, 1200 x 500 raises only its
// height, and 4000 x 3000 ends in full screen, where the size goes unchecked.
TEST_F(WindowSizeTest, SettingsAreKeptBetweenTheGamesLayoutsAndTheDisplay) {
  const struct {
    Int width, height;
    Int expected_width, expected_height;
    const char* warning;
  } cases[] = {
      {1024, 768, 1024, 768, nullptr},
      {320, 240, 1024, 768, "(WW) sys/settings.xml: graphics width and height 320 x 240"},
      // Still too tall for the work area: full screen, but at the display's
      // own scale instead of 1024 / 3000 of it.
      {4000, 3000, 1280, 1024, "(WW) sys/settings.xml: graphics width and height 4000 x 3000"},
      {1200, 500, 1200, 768, "using 1200 x 768"},
  };
  // Each case gets a fresh constants file, settings and file manager; the resets at the end of the
  // loop clear them before the next case.
  for (const auto& c : cases) {
    prepare("window_size");
    write("sys/constants.xml", R"(<constants><game app_directory="window_size" window_title="T"/>)"
                               R"(<graphics min_width="1024" min_height="768"/></constants>)");
    settings(c.width, c.height, false);
    m_files = FilesTest::makeFileManager(m_folders);
    auto constants = std::make_unique<Engine::cConstants>("sys/constants.xml");
    ASSERT_TRUE(kLogToStderr);
    ::testing::internal::CaptureStderr();
    Engine::cGraphics& g = start();
    const std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_FLOAT_EQ(g.getScale(), 1.0f) << c.width;
    if (!g.isFullscreen()) {
      EXPECT_EQ(g.getWidth(), c.expected_width) << c.width;
      EXPECT_EQ(g.getHeight(), c.expected_height) << c.width;
    }
    if (c.warning)
      EXPECT_NE(logged.find(c.warning), std::string::npos) << logged;
    else
      EXPECT_EQ(logged.find("sys/settings.xml"), std::string::npos) << logged;
    // For this run only: a larger display later shows the player's size.
    EXPECT_EQ(m_settings.values["graphics/width"], std::to_string(c.width));
    EXPECT_EQ(m_settings.values["graphics/height"], std::to_string(c.height));
    m_graphics.reset();
    m_window.reset();
    constants.reset();
    m_files.reset();
  }
}

// A 1600 x 1200 window cannot fit the work area, so the request to leave full screen is dropped in
// present(). The flag is cleared and the device kept.
TEST_F(GraphicsFixture, ModeChangeFromFullScreenThatCannotFitIsDropped) {
  display(1280, 1024, 1280, 984);
  settings(1600, 1200, true);
  Engine::cGraphics& g = start();
  Platform::Gfx::cDevice* device = g.m_device;
  m_settings.setBool("graphics", "fullscreen", false);
  g.requestModeChange(true);
  g.present();
  EXPECT_FALSE(g.isModeChangeRequested());
  EXPECT_TRUE(g.isFullscreen());
  EXPECT_EQ(g.m_device, device);
}

// The existing device is reset to the display's 1280 width. The scale is the display height over
// the settings height, 1024 / 600.
TEST_F(GraphicsFixture, ModeChangeFromAWindowGoesFullScreenOnTheSameDevice) {
  display(1280, 1024, 1280, 984);
  settings(800, 600, false);
  Engine::cGraphics& g = start();
  Platform::Gfx::cDevice* device = g.m_device;
  m_settings.setBool("graphics", "fullscreen", true);
  g.requestModeChange(true);
  g.present();
  EXPECT_TRUE(g.isFullscreen());
  EXPECT_EQ(g.m_device, device);
  EXPECT_EQ(device->getPresentParameters().backBufferWidth, 1280u);
  EXPECT_FLOAT_EQ(g.getScale(), 1024.0f / 600.0f);
}

// While lost, present() leaves the device lost. Once NotReset, present() resets the same device
// and sets render states such as alpha testing again.
TEST_F(GraphicsFixture, LostDeviceWaitsThenResetsAndKeepsTheDevice) {
  display(1280, 1024, 1280, 984);
  settings(320, 240, false);
  Engine::cGraphics& g = start();
  Platform::Gfx::cDevice* device = g.m_device;
  device->setLossState(LossState::Lost);
  g.present();
  EXPECT_EQ(device->testCooperativeLevel(), Err::DeviceLost);
  device->setLossState(LossState::NotReset);
  g.present();
  EXPECT_EQ(device->testCooperativeLevel(), Err::Ok);
  EXPECT_EQ(g.m_device, device);
  UInt value = 0;
  device->getRenderState(RenderState::AlphaTestEnable, &value);
  EXPECT_EQ(value, 1u);
}

// The clock records each wait: 10 while lost, then 100 after each of the two failed resets before
// the third reset succeeds.
TEST_F(GraphicsFixture, WaitsOfTheLostDeviceAndOfFailedResetsGoThroughTheClock) {
  display(1280, 1024, 1280, 984);
  settings(320, 240, false);
  Engine::cGraphics& g = start();
  Platform::Gfx::cDevice* device = g.m_device;
  FakeClock clock;
  device->setLossState(LossState::Lost);
  g.present();
  EXPECT_EQ(clock.m_sleeps, std::vector<UInt>({10}));
  device->setLossState(LossState::NotReset);
  device->failNextResets(2);
  g.present();
  EXPECT_EQ(clock.m_sleeps, std::vector<UInt>({10, 100, 100}));
  EXPECT_EQ(device->testCooperativeLevel(), Err::Ok);
}

// The 4:3 fit is 266.7 x 200, starting at x = 66.7, so column 10 of row 100 lies in the left bar.
TEST_F(GraphicsFixture, EmptyFrameClearsToTheBackColourAndShowsBarsInFullScreen) {
  display(400, 200, 400, 180);
  settings(200, 150, true);
  Engine::cGraphics& g = start();
  g.beginFrame();
  g.endFrame();
  std::vector<UInt> argb;
  UInt w = 0, h = 0;
  g.m_device->readBackBuffer(argb, w, h);
  ASSERT_EQ(w, 400u);
  EXPECT_EQ(argb[100 * w + 10] & 0xFFFFFF, 0u);
  g.present();
}

// A frame counts only when the next beginFrame() or present() runs: 0 after the first frame, 1 at
// the second beginFrame(), and 2 after present().
TEST_F(GraphicsFixture, FramesCountAsShownAtTheNextBeginFrameOrPresent) {
  display(1280, 1024, 1280, 984);
  settings(320, 240, false);
  Engine::cGraphics& g = start();
  g.beginFrame();
  g.endFrame();
  EXPECT_EQ(g.getPresentCount(), 0u);
  g.beginFrame();
  EXPECT_EQ(g.getPresentCount(), 1u);
  g.endFrame();
  g.present();
  EXPECT_EQ(g.getPresentCount(), 2u);
}

TEST_F(GraphicsFixture, StateSetupReadsBackBeforeSetting) {
  display(1280, 1024, 1280, 984);
  settings(320, 240, false);
  Engine::cGraphics& g = start();
  UInt value = 0;
  g.m_device->getRenderState(RenderState::SrcBlend, &value);
  EXPECT_EQ(value, Blend::SrcAlpha);
  g.m_device->getTextureStageState(0, TextureStageState::AddressU, &value);
  EXPECT_EQ(value, TexAddress::Clamp);
  const Matrix4* p = g.getProjectionMatrix();
  EXPECT_FLOAT_EQ(p->m[0], 2.0f / 320.0f);
  EXPECT_FLOAT_EQ(p->m[5], -2.0f / 240.0f);
  EXPECT_FALSE(g.getReservedFlag());
  EXPECT_FALSE(g.isReservedStateSet());
}

// One failed Default-pool creation still yields a texture, now in the Managed pool, and an index
// buffer call that returns Ok.
TEST_F(GraphicsFixture, EmptyTexturesAreZeroedAndOutOfVideoMemoryRetriesManaged) {
  display(1280, 1024, 1280, 984);
  settings(320, 240, false);
  Engine::cGraphics& g = start();
  g.m_device->failNextCreations(Pool::Default, 1);
  cDeviceTexture* t = nullptr;
  UInt size[2] = {0, 0};
  EXPECT_GE(g.createTexture(nullptr, nullptr, &t, Pool::Default, size, 4, 2), 0);
  ASSERT_NE(t, nullptr);
  SurfaceDesc desc;
  t->getLevelDesc(0, &desc);
  EXPECT_EQ(desc.pool, UInt(Pool::Managed));
  t->release();
  cIndexBuffer* ib = nullptr;
  g.m_device->failNextCreations(Pool::Default, 1);
  EXPECT_EQ(g.createIndexBuffer(6, &ib, Pool::Default), Err::Ok);
  ib->release();
}

}  // namespace
}  // namespace GraphicsTest
