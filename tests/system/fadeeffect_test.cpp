// The screen fade's levels, easing and end states, drawn against a recording
// device.
#include <cmath>

#include "system/fadeeffect.h"
#include "system_fixture.h"
#include "test_support.h"

namespace SystemTest {
namespace {

const Float kPi = static_cast<Float>(M_PI);

class fadeEffect : public SystemFixture {
 protected:
  // Copies the shipped fadeeffect.xml into the test's data, so the fade reads the real document.
  void SetUp() override {
    SystemFixture::SetUp();
    const std::string shipped = TestSupport::sourceDir() + "/data/layouts/common/fadeeffect.xml";
    write("common/fadeeffect.xml", TestSupport::readFile(shipped));
    start();
    record();
  }
  void TearDown() override {
    // The fade is driven through free functions, so shutting it down here stops one test's fade
    // from carrying into the next.
    fadeEffectShutdown();
    SystemFixture::TearDown();
  }

  // The overlay's alpha byte as drawn now; -1 when nothing is drawn.
  Int drawnAlpha() {
    m_recorder->forget();
    fadeEffectDraw();
    renderer()->flush();
    if (m_recorder->draws.empty()) return -1;
    // The top byte of the packed colour is the alpha.
    return static_cast<Int>(m_recorder->draws[0].vertices[0].colour >> 24);
  }
  static Int byte(Float alpha) { return static_cast<Int>(alpha * 255.0f); }
};

TEST_F(fadeEffect, AppearingEasesOutAndStaysAtTheTargetAlpha) {
  EXPECT_EQ(drawnAlpha(), -1);
  // With a duration of 0.5, each 0.1 s update moves a fifth of the way. The level eases out as
  // sin(progress * pi / 2), which here is sin(step * 0.1 * pi). Step 1 gives sin(0.1 pi) = 0.309,
  // byte 78. Nothing shows before the first update.
  fadeEffectShow(0.5f, 1.0f);
  EXPECT_FALSE(fadeEffectIsVisible());
  for (Int step = 1; step <= 5; ++step) {
    fadeEffectUpdate(0.1f);
    EXPECT_NEAR(drawnAlpha(), byte(std::sin(step * 0.1f * kPi)), 1) << step;
    EXPECT_TRUE(fadeEffectIsVisible());
  }
  // The sixth update passes 0.5 s, and the fade settles at full alpha.
  fadeEffectUpdate(0.1f);
  EXPECT_TRUE(fadeEffectIsDone());
  EXPECT_EQ(drawnAlpha(), 255);
  // Black over the whole screen.
  const DrawRecord& d = m_recorder->draws[0];
  EXPECT_EQ(d.vertices[0].colour & 0xFFFFFFu, 0u);
  EXPECT_LE(d.vertices[0].x, 0.0f);
  EXPECT_GE(d.vertices[3].x, 4000.0f);
}

TEST_F(fadeEffect, HidingEasesInAndContinuesAnUnfinishedAppearance) {
  fadeEffectShow(1.0f, 0.5f);
  for (Int i = 0; i < 6; ++i) fadeEffectUpdate(0.1f);
  // Six updates of 0.1 leave the 1 s appearance at progress 0.6. The hide continues from there,
  // eased in as 1 - cos(progress * pi / 2) and scaled by the target 0.5, so 0.1 s later progress
  // is 0.5.
  fadeEffectHide(1.0f);
  fadeEffectUpdate(0.1f);
  EXPECT_NEAR(drawnAlpha(), byte((1.0f - std::cos(0.5f * kPi / 2)) * 0.5f), 1);
  EXPECT_FALSE(fadeEffectIsDone());
  // A further 0.6 s uses up the remaining 0.5 of progress, and the overlay is gone.
  for (Int i = 0; i < 6; ++i) fadeEffectUpdate(0.1f);
  EXPECT_TRUE(fadeEffectIsDone());
  EXPECT_FALSE(fadeEffectIsVisible());
  EXPECT_EQ(drawnAlpha(), -1);
}

TEST_F(fadeEffect, HidingAFinishedAppearanceStartsFromFull) {
  fadeEffectShow(0.2f, 1.0f);
  for (Int i = 0; i < 5; ++i) fadeEffectUpdate(0.1f);
  // Five updates of 0.1 s finished the 0.2 s appearance, so the hide starts at progress 1. After
  // 0.25 s of its 1 s it stands at 0.75.
  fadeEffectHide(1.0f);
  EXPECT_EQ(drawnAlpha(), 255);
  fadeEffectUpdate(0.25f);
  EXPECT_NEAR(drawnAlpha(), byte(1.0f - std::cos(0.75f * kPi / 2)), 1);
  // Showing again while it disappears continues from there.
  fadeEffectShow(1.0f, 1.0f);
  // The new show picks up 0.75 and adds 0.05 / 1 s, reaching 0.8.
  fadeEffectUpdate(0.05f);
  EXPECT_NEAR(drawnAlpha(), byte(std::sin(0.8f * kPi / 2)), 1);
}

TEST_F(fadeEffect, ADurationOfZeroFinishesAtOnce) {
  fadeEffectShow(0.0f, 1.0f);
  EXPECT_TRUE(fadeEffectIsDone());
  EXPECT_TRUE(fadeEffectIsVisible());
  fadeEffectUpdate(0.0f);
  EXPECT_EQ(drawnAlpha(), 255);
  // A negative duration finishes the hide at once, just as 0 finished the show.
  fadeEffectHide(-1.0f);
  fadeEffectUpdate(0.0f);
  EXPECT_TRUE(fadeEffectIsDone());
  EXPECT_FALSE(fadeEffectIsVisible());
}

TEST_F(fadeEffect, WithoutItsDocumentTheFadeDrawsNothing) {
  m_resources->getXML("common/fadeeffect.xml");
  fadeEffectShutdown();
  forgetLog();
  write("common/fadeeffect.xml", "<broken");
  // A fresh resource manager drops the cached good document, so the broken one is read. The fade
  // still completes but draws nothing.
  m_resources.reset();
  m_resources = std::make_unique<Engine::cResourceManager>();
  fadeEffectShow(0.1f, 1.0f);
  fadeEffectUpdate(1.0f);
  EXPECT_TRUE(fadeEffectIsDone());
  EXPECT_EQ(drawnAlpha(), -1);
  EXPECT_TRUE(logged("Can't load 'sprite' sprite"));
}

}  // namespace
}  // namespace SystemTest
