// The comics' camera, hand phase, fade and drawing, on a small layout of
// their own, with the real resource manager and a recording device.
#include "mainmenu/comics.h"

#include <cmath>
#include <cstring>

#include "system/fadeeffect.h"
#include "system_fixture.h"
#include "test_support.h"

namespace {

using SystemTest::SystemFixture;

// A 64x32 page, a three-frame 8x8 hand at one frame per second, and the shipped fade layout.
class Comics : public SystemFixture {
 protected:
  void SetUp() override {
    SystemFixture::SetUp();
    write("common/fadeeffect.xml",
          TestSupport::readFile(TestSupport::sourceDir() + "/data/layouts/common/fadeeffect.xml"));
    writePng("page.png", 64, 32, 0xFF808080u);
    writePng("hand.png", 24, 8, 0xFFFFFFFFu);
    writePng("comics/background.png", 16, 8, 0xFF00FF00u);
    write("comics/comics.xml", R"(<comics>
      <bg texture="page.png" rect="0 0 64 32" anchor="0"/>
      <hand fps="1" position="100 100">
        <f texture="hand.png" rect="0 0 8 8"/><f texture="hand.png" rect="8 0 8 8"/><f texture="hand.png" rect="16 0 8 8"/>
      </hand></comics>)");
    start();
  }
  void TearDown() override {
    m_comics.reset();
    // The tests show the fade, so it is shut down before the fixture ends.
    fadeEffectShutdown();
    SystemFixture::TearDown();
  }

  cComics& open(Int width = 1024, Int height = 768) {
    // The screen size is set before construction, since the camera's end view depends on it.
    g_screen_width = width;
    g_screen_height = height;
    m_comics = std::make_unique<cComics>();
    m_comics->precache();
    EXPECT_TRUE(m_comics->load());
    return *m_comics;
  }

  // Updates until the phase changes; the number of updates it took.
  Int updatesInPhase(Float dt) {
    const Int phase = m_comics->getPhase();
    Int updates = 0;
    // A cap of 1000 updates returns 1000 instead of hanging when the phase never changes.
    while (m_comics->getPhase() == phase && updates < 1000) {
      m_comics->update(dt);
      ++updates;
    }
    return updates;
  }

  std::unique_ptr<cComics> m_comics;
};

TEST_F(Comics, TheCameraEndsOnTheScreenSizedLowerRightOfThePage) {
  struct Case {
    Int width, height;
    Vector2 top_left;
  };
  // The end top-left is (1366 - width, 768 - height): 1366-1024 = 342, 1366-800 = 566 and 768-600
  // = 168. The lower right stays at 1366,768.
  for (const Case& c : {Case{1366, 768, {0, 0}}, Case{1024, 768, {342, 0}}, Case{800, 600, {566, 168}}}) {
    cComics& comics = open(c.width, c.height);
    EXPECT_EQ(comics.getEndTopLeft(), c.top_left) << c.width;
    updatesInPhase(0.1f);
    Vector2 top_left, bottom_right;
    comics.getView(top_left, bottom_right);
    EXPECT_EQ(top_left, c.top_left) << c.width;
    EXPECT_EQ(bottom_right, Vector2(1366, 768)) << c.width;
  }
}

TEST_F(Comics, TheCameraStartsOnTheInsetAndEasesOutOverOneSecond) {
  cComics& comics = open();
  EXPECT_EQ(comics.getPhase(), cComics::kCamera);
  Vector2 top_left, bottom_right;
  comics.getView(top_left, bottom_right);
  EXPECT_EQ(top_left, Vector2(1015, 485));
  EXPECT_EQ(bottom_right, Vector2(1366, 684));
  // Half way in time is less than half way in distance: it eases in.
  for (Int i = 0; i < 5; ++i) comics.update(0.1f);
  comics.getView(top_left, bottom_right);
  // At half the second, 1 - cos(pi/4) ≈ 0.293, so x ≈ 1015 - 673·0.293 ≈ 818 and y ≈ 485·0.707 ≈
  // 343.
  const Float eased = 1.0f - std::cos(0.5f * 1.5707963f);
  EXPECT_NEAR(top_left.x, 1015 + (342 - 1015) * eased, 0.01f);
  EXPECT_NEAR(top_left.y, 485 - 485 * eased, 0.01f);
}

TEST_F(Comics, WithAFrameTimeOfATenthTheCameraMoveEndsAfterTenUpdates) {
  open();
  // Ten steps of 0.1 make the one-second move.
  EXPECT_EQ(updatesInPhase(0.1f), 10);
  EXPECT_EQ(m_comics->getPhase(), cComics::kHand);
}

TEST_F(Comics, AHandAtOneFramePerSecondEndsItsPhaseAfterALittleMoreThanThreeSeconds) {
  open();
  updatesInPhase(0.1f);
  // Three frames at 1 fps last 3 s; twelve steps of 0.25 reach exactly 3 s, and the phase ends on
  // the thirteenth.
  EXPECT_EQ(updatesInPhase(0.25f), 13);
  EXPECT_EQ(m_comics->getPhase(), cComics::kDone);
}

TEST_F(Comics, TheComicsAreDoneOnlyOnceTheHandHasPlayedAndItsFadeIsComplete) {
  cComics& comics = open();
  // The fade the main menu left goes away meanwhile.
  fadeEffectShow(0.0f, 0.9f);
  while (comics.getPhase() != cComics::kDone) {
    EXPECT_FALSE(comics.isDone());
    comics.update(0.1f);
    fadeEffectUpdate(0.1f);
  }
  // Reaching kDone is not enough; the comics wait for their own fade.
  EXPECT_FALSE(comics.isDone());
  Int updates = 0;
  while (!comics.isDone() && updates < 100) {
    comics.update(0.1f);
    fadeEffectUpdate(0.1f);
    ++updates;
  }
  EXPECT_TRUE(comics.isDone());
  EXPECT_TRUE(fadeEffectIsVisible());
  // At least six more steps of 0.1 s pass before the fade completes.
  EXPECT_GE(updates, 6);
}

TEST_F(Comics, DrawingUsesThePageViewAndGivesTheScreenItsProjectionBack) {
  cComics& comics = open(64, 48);
  SystemTest::cRecordingDevice& device = record();
  // Records the screen projection and the inset's starting projection, then forgets everything so
  // only draw's calls remain.
  renderer()->setProjection(Vector2(0, 0), Vector2(64, 48));
  const Platform::Gfx::Matrix screen = device.projection;
  renderer()->setProjection(Vector2(1015, 485), Vector2(1366, 684));
  const Platform::Gfx::Matrix start = device.projection;
  device.forget();

  comics.draw();
  ASSERT_EQ(device.draws.size(), 3u);  // page, hand, inset: three textures
  // Every draw uses the starting view's projection.
  for (const auto& draw : device.draws) EXPECT_EQ(0, std::memcmp(&draw.projection, &start, sizeof start));
  // After drawing, the device is back on the screen's projection.
  EXPECT_EQ(0, std::memcmp(&device.projection, &screen, sizeof screen));
  // The inset: the whole texture on its page corners.
  const auto& inset = device.draws[2];
  ASSERT_EQ(inset.vertices.size(), 4u);
  // The inset spans x 1015..1070 and y 474..684; vertex 3 carries u and v of 1, the full texture.
  EXPECT_EQ(inset.vertices[0].x, 1070.0f);
  EXPECT_EQ(inset.vertices[1].y, 474.0f);
  EXPECT_EQ(inset.vertices[2].x, 1015.0f);
  EXPECT_EQ(inset.vertices[3].y, 684.0f);
  EXPECT_EQ(inset.vertices[3].u, 1.0f);
  EXPECT_EQ(inset.vertices[3].v, 1.0f);
  EXPECT_EQ(inset.vertices[0].colour, 0xFFFFFFFFu);
}

}  // namespace
