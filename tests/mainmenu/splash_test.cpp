// The splash's timing, hurrying and skipping on its own layouts, with the
// real resource manager and graphics service.
#include "mainmenu/splash.h"

#include <utility>
#include <vector>

#include "common/appservices.h"
#include "common/pointermap.h"
#include "system/gfxsprite.h"
#include "system_fixture.h"
#include "test_pointer.h"

namespace {

using SystemTest::SystemFixture;

// Writes two textures, 40x20 and 16x8, whose sizes tell the pictures apart in the checks.
class Splash : public SystemFixture {
 protected:
  void SetUp() override {
    SystemFixture::SetUp();
    writePng("a.png", 40, 20);
    writePng("b.png", 16, 8);
    // What an earlier test left in the pointer's state is not this test's.
    pointerMap().clear();
  }
  void TearDown() override {
    m_splash.reset();
    SystemFixture::TearDown();
  }

  // The splash with this layout, loaded.
  cSplash& open(const std::string& layout) {
    write("splash/splash.xml", layout);
    start();
    m_splash = std::make_unique<cSplash>();
    m_splash->precache();
    while (!m_splash->load()) {
    }
    return *m_splash;
  }

  // One frame as the application runs it: draw, then update.
  Bool frame(Float dt) {
    m_splash->draw();
    return m_splash->update(dt);
  }

  std::unique_ptr<cSplash> m_splash;
};

TEST_F(Splash, WithTheDefaultsAPictureTakesTwoSecondsToAppearStaysThreeAndTakesTwoToGo) {
  // With the default speed of 0.5 alpha per second, each half-second step adds 0.25, reaching 1
  // after 2 s. The hold lasts 3 s, and the step that ends it reads phase 2 still at alpha 1.
  // Fading out removes 0.25 per step, and one more update finishes.
  cSplash& splash = open(R"(<splash><p texture="a.png"/></splash>)");
  // (phase, alpha) after each update of half a second.
  const std::vector<std::pair<Int, Float>> expected = {
      {0, 0.25f}, {0, 0.5f}, {0, 0.75f}, {0, 1.0f},                                   // 2 s in
      {1, 1.0f},  {1, 1.0f}, {1, 1.0f},  {1, 1.0f}, {1, 1.0f}, {1, 1.0f}, {2, 1.0f},  // 3 s held
      {2, 0.75f}, {2, 0.5f}, {2, 0.25f}, {2, 0.0f},                                   // 2 s out
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    splash.update(0.5f);
    EXPECT_EQ(splash.getPhase(), expected[i].first) << i;
    ASSERT_NE(splash.getPicture(), nullptr);
    EXPECT_FLOAT_EQ(splash.getPicture()->getAlpha(), expected[i].second) << i;
  }
  splash.update(0.5f);
  EXPECT_EQ(splash.getPhase(), cSplash::kFinished);
}

TEST_F(Splash, ThePictureIsTheWholeTextureCentredOnTheScreen) {
  // The rect, anchor and hotspot in the layout are not used. The sprite covers the whole 40x20
  // texture, centred with hotspot (20,10), and starts transparent.
  cSplash& splash = open(R"(<splash><p texture="a.png" rect="2 2 5 5" anchor="0" hotspot="1 1"/></splash>)");
  const gfxSprite* picture = splash.getPicture();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->getRect(), Rect(0, 0, 40, 20));
  EXPECT_EQ(picture->getAnchor(), static_cast<UInt>(kAnchorCentre));
  EXPECT_EQ(picture->getHotspot().x, 20);
  EXPECT_EQ(picture->getHotspot().y, 10);
  EXPECT_FLOAT_EQ(picture->getAlpha(), 0.0f);
}

TEST_F(Splash, APictureWhoseTextureDoesNotLoadIsSkipped) {
  // missing.png is passed over, so the 16x8 picture is first and fading in.
  cSplash& splash = open(R"(<splash><p texture="missing.png"/><p texture="b.png"/></splash>)");
  ASSERT_NE(splash.getPicture(), nullptr);
  EXPECT_EQ(splash.getPicture()->getRect(), Rect(0, 0, 16, 8));
  EXPECT_EQ(splash.getPhase(), cSplash::kFadingIn);
}

TEST_F(Splash, APictureSetsItsTimingForItselfAndThePicturesAfterIt) {
  // speed_normal 2 on the first picture overrides the splash's 1 and carries over to the second. A
  // 0.25 s step takes alpha to 0.5, and the loop steps until the 40-wide picture is gone, with a
  // limit of 20 steps.
  cSplash& splash = open(
      R"(<splash speed_normal="1" timeout="1"><p texture="a.png" speed_normal="2"/><p texture="b.png"/></splash>)");
  EXPECT_FLOAT_EQ(splash.getSpeed(), 2.0f);
  splash.update(0.25f);
  EXPECT_FLOAT_EQ(splash.getPicture()->getAlpha(), 0.5f);
  for (Int i = 0; i < 20 && splash.getPicture()->getRect().right == 40; ++i) splash.update(0.25f);
  EXPECT_EQ(splash.getPicture()->getRect(), Rect(0, 0, 16, 8));
  EXPECT_FLOAT_EQ(splash.getSpeed(), 2.0f);
}

TEST_F(Splash, TheSplashIsDoneOneFrameAfterItsLastPictureHasGone) {
  // At speed 4 with a 0.5 s timeout, 0.1 s frames reach kFinished. frame() returns false until the
  // frame after that.
  cSplash& splash = open(R"(<splash speed_normal="4" timeout="0.5"><p texture="a.png"/></splash>)");
  Int frames = 0;
  while (splash.getPhase() != cSplash::kFinished && frames < 100) {
    EXPECT_FALSE(frame(0.1f));
    ++frames;
  }
  ASSERT_EQ(splash.getPhase(), cSplash::kFinished);
  EXPECT_EQ(splash.getPicture(), nullptr);
  EXPECT_TRUE(frame(0.1f));
}

// A damaged speed or timeout keeps the default and is logged with the file
// and the key; the splash still ends on its own.
struct DamagedTiming {
  const char* attributes;
  const char* warning;
};

class SplashWithDamagedTiming : public Splash, public ::testing::WithParamInterface<DamagedTiming> {};

TEST_P(SplashWithDamagedTiming, KeepsTheDefaultsAndEnds) {
  cSplash& splash = open(std::string("<splash ") + GetParam().attributes + R"(><p texture="a.png"/></splash>)");
  EXPECT_TRUE(logged(GetParam().warning));
  Int frames = 0;
  while (splash.getPhase() != cSplash::kFinished && frames < 200) {
    splash.update(0.1f);
    ++frames;
  }
  EXPECT_EQ(splash.getPhase(), cSplash::kFinished);
}

// Zero, negative, NaN and too-large values for the speed keys and the timeout.
INSTANTIATE_TEST_SUITE_P(
    Values, SplashWithDamagedTiming,
    ::testing::Values(
        DamagedTiming{R"(speed_normal="0")",
                      "(WW) File 'splash/splash.xml': 'speed_normal' = '0' is out of range [0.01, 1000]."},
        DamagedTiming{R"(speed_normal="-1")",
                      "(WW) File 'splash/splash.xml': 'speed_normal' = '-1' is out of range [0.01, 1000]."},
        DamagedTiming{R"(speed_normal="NaN")",
                      "(WW) File 'splash/splash.xml': 'speed_normal' = 'NaN' is out of range [0.01, 1000]."},
        DamagedTiming{R"(speed_hi="-2147483649")",
                      "(WW) File 'splash/splash.xml': 'speed_hi' = '-2147483649' is out of range [0.01, 1000]."},
        DamagedTiming{R"(timeout="NaN")", "(WW) File 'splash/splash.xml': 'timeout' = 'NaN' is out of range [0, 600]."},
        DamagedTiming{R"(timeout="1e9")", "(WW) File 'splash/splash.xml': 'timeout' = '1e9' is out of range [0, 600]."},
        DamagedTiming{R"(timeout="2147483647")",
                      "(WW) File 'splash/splash.xml': 'timeout' = '2147483647' is out of range [0, 600]."}));

// Adds a test pointer so a tap can hurry the splash. update refreshes the pointer map first, so
// the splash sees that frame's press.
class SplashHurried : public Splash {
 protected:
  void SetUp() override {
    Splash::SetUp();
    m_pointer = std::make_unique<SystemTest::cTestPointer>();
  }
  void TearDown() override {
    m_pointer.reset();
    Splash::TearDown();
  }
  // One frame with the pointer's state of this frame.
  void update(Float dt) {
    pointerMap().refresh();
    m_splash->update(dt);
  }

  std::unique_ptr<SystemTest::cTestPointer> m_pointer;
};

TEST_F(SplashHurried, ATapWhileAPictureFadesInFadesItOutFastFromWhereItIs) {
  cSplash& splash = open(R"(<splash><p texture="a.png"/><p texture="b.png"/></splash>)");
  update(0.1f);  // the first look at the pointer sees no change
  update(0.1f);
  // Two 0.1 s steps at 0.5 per second give alpha 0.1.
  EXPECT_FLOAT_EQ(splash.getPicture()->getAlpha(), 0.1f);
  m_pointer->press(10, 10);
  // A tap while fading in switches to fading out at speed 3 from the current alpha: 0.1 - 3 x 0.02
  // = 0.04.
  update(0.02f);
  EXPECT_EQ(splash.getPhase(), cSplash::kFadingOut);
  EXPECT_FLOAT_EQ(splash.getSpeed(), 3.0f);
  EXPECT_NEAR(splash.getPicture()->getAlpha(), 0.1f - 3.0f * 0.02f, 1e-6f);
  // The next 0.02 s step at speed 3 takes alpha below zero. The second picture then comes in at
  // the default 0.5.
  update(0.02f);
  // The next picture comes at the normal speed.
  EXPECT_EQ(splash.getPicture()->getRect(), Rect(0, 0, 16, 8));
  EXPECT_EQ(splash.getPhase(), cSplash::kFadingIn);
  EXPECT_FLOAT_EQ(splash.getSpeed(), 0.5f);
}

TEST_F(SplashHurried, ATapWhileAPictureHoldsHurriesItToo) {
  cSplash& splash = open(R"(<splash speed_normal="10" timeout="5"><p texture="a.png"/></splash>)");
  // At speed 10 the fade-in takes 0.1 s, so at most three steps reach the hold.
  for (Int i = 0; i < 3 && splash.getPhase() != cSplash::kHolding; ++i) update(0.1f);
  ASSERT_EQ(splash.getPhase(), cSplash::kHolding);
  m_pointer->press(10, 10);
  update(0.1f);
  EXPECT_EQ(splash.getPhase(), cSplash::kFadingOut);
  EXPECT_FLOAT_EQ(splash.getSpeed(), 3.0f);
}

TEST_F(SplashHurried, ATapWhileAPictureFadesOutChangesNothing) {
  cSplash& splash = open(R"(<splash speed_normal="10" timeout="0.1"><p texture="a.png"/></splash>)");
  for (Int i = 0; i < 10 && splash.getPhase() != cSplash::kFadingOut; ++i) update(0.1f);
  ASSERT_EQ(splash.getPhase(), cSplash::kFadingOut);
  splash.update(0.0f);
  m_pointer->press(10, 10);
  update(0.01f);
  EXPECT_FLOAT_EQ(splash.getSpeed(), 10.0f);
  m_pointer->release();
  update(0.01f);
  EXPECT_FLOAT_EQ(splash.getSpeed(), 10.0f);
  // At speed 10, two 0.01 s steps take alpha from 1 to 0.8; the press and release change nothing.
  EXPECT_NEAR(splash.getPicture()->getAlpha(), 1.0f - 10.0f * 0.02f, 1e-5f);
}

// Layouts with no usable picture: an empty splash, one whose only texture is missing, and XML that
// does not parse.
class SplashWithoutPictures : public Splash, public ::testing::WithParamInterface<const char*> {};

TEST_P(SplashWithoutPictures, IsDoneAtOnce) {
  cSplash& splash = open(GetParam());
  EXPECT_EQ(splash.getPhase(), cSplash::kFinished);
  // update on its own returns false. The next frame, drawing and then updating, returns true.
  EXPECT_FALSE(splash.update(0.1f));
  EXPECT_TRUE(frame(0.1f));
}

INSTANTIATE_TEST_SUITE_P(Layouts, SplashWithoutPictures,
                         ::testing::Values("<splash/>", R"(<splash><p texture="missing.png"/></splash>)", "<broken"));

}  // namespace
