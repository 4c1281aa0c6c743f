// The result banners: the timeline of a won battle (mission over, then
// management), the fades as the banners' colour, a tap that ends the
// current banner and drops the next, a tap during a fade-out, a lost
// battle, and banners without their file.
#include "game/controls/hud/collectherotowers.h"

#include "game/controls/hud/banner.h"
#include "hud_fixture.h"
#include "system/gfxfont.h"
#include "system/gui/guimanager.h"

namespace HudTest {
namespace {

// All three times are 1, so at steps of 0.5 each fade and the hold take two updates; only
// mission_over has a caption, the one read back from banner id 1.
const char* kBanners = R"(<banners time_up="1" time_down="1" timeout="1">
  <mission_over rect="0 0 64 16"><caption string="m" localized="0" position="0 4"/></mission_over>
  <game_over rect="0 0 64 16"/>
  <management rect="0 0 64 16"/>
</banners>)";

class CollectHeroTowers : public HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    // The file must exist before startHud, which starts the engine on the files written so far.
    write("game/collect_hero_towers.xml", kBanners);
    startHud();
  }
  // The id of the one visible banner (0 for none) and its colour.
  Int visible(const cCollectHeroTowers& banners, UInt& colour) const {
    // Ids 1 to 3 are probed; a second visible banner fails the test, and with none visible colour
    // keeps the caller's 0.
    Int shown = 0;
    for (Int id = 1; id <= 3; ++id) {
      const guiObject* banner = banners.getBanners().findById(id);
      if (banner && banner->isVisible()) {
        EXPECT_EQ(shown, 0) << "one banner at a time";
        shown = id;
        colour = banner->getColor();
      }
    }
    return shown;
  }
};

TEST_F(CollectHeroTowers, AWonBattleShowsMissionOverThenManagementEachFadingInHoldingAndFadingOut) {
  cCollectHeroTowers banners;
  banners.start(false);
  struct Step {
    Float dt;
    Int state;
    Int banner;
    UInt colour;
  };
  // Mission over is half faded in (alpha 0x7F) at 0.5 s and shown at 1.0 s. It is still opaque at
  // 2.0 s though fading out, and half gone at 2.5 s. At 3.0 s management (id 3) starts at alpha 0,
  // then fades in, holds and fades out in one-second steps until idle.
  const Step steps[] = {
      {0.5f, cCollectHeroTowers::kFadingIn, 1, 0x7FFFFFFFu},  {0.5f, cCollectHeroTowers::kShown, 1, 0xFFFFFFFFu},
      {0.5f, cCollectHeroTowers::kShown, 1, 0xFFFFFFFFu},     {0.5f, cCollectHeroTowers::kFadingOut, 1, 0xFFFFFFFFu},
      {0.5f, cCollectHeroTowers::kFadingOut, 1, 0x7FFFFFFFu}, {0.5f, cCollectHeroTowers::kFadingIn, 3, 0x00FFFFFFu},
      {1.0f, cCollectHeroTowers::kShown, 3, 0xFFFFFFFFu},     {1.0f, cCollectHeroTowers::kFadingOut, 3, 0xFFFFFFFFu},
      {1.0f, cCollectHeroTowers::kIdle, 3, 0x00FFFFFFu},
  };
  EXPECT_EQ(banners.getState(), cCollectHeroTowers::kFadingIn);
  Int n = 0;
  for (const Step& s : steps) {
    banners.update(s.dt);
    UInt colour = 0;
    EXPECT_EQ(banners.getState(), s.state) << "step " << n;
    EXPECT_EQ(visible(banners, colour), s.banner) << "step " << n;
    EXPECT_EQ(colour, s.colour) << "step " << n;
    ++n;
  }
  EXPECT_FALSE(banners.isShowing());
  EXPECT_TRUE(banners.getQueue().empty());
}

TEST_F(CollectHeroTowers, ATapEndsTheCurrentBannerAndDropsTheNext) {
  cCollectHeroTowers banners;
  banners.start(false);
  // 1.5 seconds is the one-second fade-in plus half of the hold.
  banners.update(1.5f);
  ASSERT_EQ(banners.getState(), cCollectHeroTowers::kShown);
  m_pointer->press(100, 100);
  banners.update(0.25f);
  EXPECT_EQ(banners.getState(), cCollectHeroTowers::kFadingOut);
  // 0.75 is the one-second fade-out less this update's 0.25, so the tap starts the fade-out within
  // this update; the empty queue shows management was dropped.
  EXPECT_FLOAT_EQ(banners.getTimer(), 0.75f);
  EXPECT_TRUE(banners.getQueue().empty());
  // Held on, the fade-out goes on to its end and nothing follows.
  banners.update(0.5f);
  EXPECT_EQ(banners.getState(), cCollectHeroTowers::kFadingOut);
  banners.update(0.5f);
  EXPECT_EQ(banners.getState(), cCollectHeroTowers::kIdle);
  m_pointer->release();
  banners.update(0.5f);
  EXPECT_FALSE(banners.isShowing());
}

TEST_F(CollectHeroTowers, ATapDuringAFadeOutChangesNothing) {
  cCollectHeroTowers banners;
  banners.start(false);
  banners.update(1.0f);
  banners.update(1.0f);
  // One second of fade-in, one of hold, then a quarter second into the fade-out.
  banners.update(0.25f);
  ASSERT_EQ(banners.getState(), cCollectHeroTowers::kFadingOut);
  const Float timer = banners.getTimer();
  m_pointer->press(100, 100);
  // A zero step leaves the timer as it was, so any change could only come from the tap.
  banners.update(0.0f);
  EXPECT_EQ(banners.getState(), cCollectHeroTowers::kFadingOut);
  EXPECT_FLOAT_EQ(banners.getTimer(), timer);
  EXPECT_EQ(banners.getQueue().size(), 1u) << "management still waits";
}

TEST_F(CollectHeroTowers, ALostBattleQueuesNoBannerAndTheResultIsKept) {
  cCollectHeroTowers banners;
  banners.start(true);
  banners.setResult(6);
  EXPECT_FALSE(banners.isShowing());
  EXPECT_EQ(banners.getResult(), 6);
}

TEST_F(CollectHeroTowers, HidingDropsTheBannerShownAndTheNext) {
  cCollectHeroTowers banners;
  banners.start(false);
  banners.hide();
  EXPECT_FALSE(banners.isShowing());
  EXPECT_TRUE(banners.getQueue().empty());
}

TEST_F(CollectHeroTowers, AShownBannerDrawsItsPictureAndItsCaptionInItsColour) {
  cCollectHeroTowers banners;
  banners.start(false);
  // Halfway through the one-second fade-in: picture and caption both carry alpha 0x7F.
  banners.update(0.5f);
  drawnQuads();
  banners.draw();
  const std::vector<Quad> quads = drawnQuads();
  ASSERT_GE(quads.size(), 1u);
  EXPECT_EQ(quads[0].colour, 0x7FFFFFFFu);
  EXPECT_FLOAT_EQ(quads[0].right - quads[0].left, 64.0f);
  auto* banner = dynamic_cast<cBanner*>(banners.getBanners().findById(1));
  ASSERT_NE(banner->getCaption(), nullptr);
  EXPECT_EQ(banner->getCaption()->getColor(), 0x7FFFFFFFu);
}

// A time of the file that is no number, or beyond any sensible one.
class CollectHeroTowersDamaged : public HudFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(CollectHeroTowersDamaged, IsLoggedWithItsFileAndTheBannersStillEnd) {
  const std::string value = GetParam();
  // For time_up="NaN" the key is time_up, and key.size() + 4 spans time_up="1" in the file, so the
  // whole attribute is swapped.
  const std::string key = value.substr(0, value.find('='));
  std::string text = kBanners;
  text.replace(text.find(key + "=\"1\""), key.size() + 4, value);
  write("game/collect_hero_towers.xml", text);
  startHud();
  cCollectHeroTowers banners;
  // The warning, naming file and key, is expected once the banners are constructed, before start.
  EXPECT_TRUE(logged("'game/collect_hero_towers.xml': '" + key + "'"));
  banners.start(false);
  // Up to 100 steps of 0.5, fifty seconds, stopping once nothing shows; a damaged time must still
  // let the banners end.
  for (Int frame = 0; frame < 100 && banners.isShowing(); ++frame) banners.update(0.5f);
  EXPECT_FALSE(banners.isShowing()) << "a banner stays for good";
}

// NaN for each time, then an infinite time_down, a negative time_up and a huge timeout.
INSTANTIATE_TEST_SUITE_P(Times, CollectHeroTowersDamaged,
                         ::testing::Values("time_up=\"NaN\"", "time_down=\"NaN\"", "timeout=\"NaN\"",
                                           "time_down=\"inf\"", "time_up=\"-1\"", "timeout=\"1e30\""));

using CollectHeroTowersWithoutFile = HudFixture;

TEST_F(CollectHeroTowersWithoutFile, TheTimersStillRunAndNothingIsDrawn) {
  startHud();
  cCollectHeroTowers banners;
  // Without its file there are no banner widgets, yet one second still reaches kShown and draw
  // emits no quads.
  EXPECT_TRUE(banners.getBanners().empty());
  banners.start(false);
  banners.update(1.0f);
  EXPECT_EQ(banners.getState(), cCollectHeroTowers::kShown);
  drawnQuads();
  banners.draw();
  EXPECT_TRUE(drawnQuads().empty());
}

}  // namespace
}  // namespace HudTest
