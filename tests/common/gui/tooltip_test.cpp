// Tool tips: the queue, the minimum time before a tap dismisses, blocking,
// the balloon's variant and side, cancelling, the flags kept with the
// profile, and a change of screen size.
#include "common/gui/tooltip.h"

#include "common/gui/tooltipback.h"
#include "common/profilekeys.h"
#include "common_fixture.h"
#include "system/gfxrenderer.h"

namespace CommonGuiTest {
namespace {

// Three hints; the balloons' arrows stand 20 pixels from their near end.
const char* kTips = R"(<tooltip required_timeout="0.8">
  <background>
    <background_up arrow_delta="20"><left rect="0 0 16 72"/><middle rect="0 0 64 72"/><right rect="0 0 16 72"/>
      <arrow rect="0 0 28 18"/><text string="x" position="8 10" size="0 60"/></background_up>
    <background_dn arrow_delta="30"><left rect="0 0 16 72"/><middle rect="0 0 64 72"/><right rect="0 0 16 72"/>
      <arrow rect="0 0 28 18"/><text string="x" position="8 10" size="0 60"/></background_dn>
  </background>
  <tips>
    <tip text="tip.pause" width="260" position="100 100"/>
    <tip text="tip.spare" width="120"/>
    <tip text="tip.shop" width="256" position="900 600" delta="1 2"/>
  </tips>
</tooltip>)";

// SetUp writes the tip file but does not start the engine, so a test can overwrite the file first.
class cToolTip : public CommonFixture {
 protected:
  void SetUp() override {
    CommonFixture::SetUp();
    m_services.writeData("common/tooltip.xml", kTips);
  }
  // One application frame of `dt` with the pointer held or not.
  Bool frame(::cToolTip& tips, Float dt, Bool held) {
    // The pointer is pressed or released only when the held state changes; the result is update's,
    // which is true while a blocking hint holds the screen.
    if (held && !m_held) m_pointer->press(10, 10);
    if (!held && m_held) m_pointer->release();
    m_held = held;
    refreshPointer();
    return tips.update(dt);
  }
  // A tap takes two 0.05 s frames, 0.1 s in all.
  Bool tap(::cToolTip& tips) {
    frame(tips, 0.05f, true);
    return frame(tips, 0.05f, false);
  }
  // The hint's shown flag is read from the profile, with 0 when the key is missing.
  Int storedFlag(Int tip) { return m_progress->getInt(formatProfileKey(kKeyTipShown, tip), 0); }

  Bool m_held = false;
};

TEST_F(cToolTip, ReadsEveryHintOfTheFile) {
  start();
  ::cToolTip tips;
  ASSERT_EQ(tips.getTipCount(), 3u);
  EXPECT_EQ(tips.getTip(0).text, L"tip.pause");
  EXPECT_EQ(tips.getTip(2).width, 256.0f);
  EXPECT_EQ(tips.getTip(2).position, Vector2(900, 600));
  EXPECT_EQ(tips.getTip(2).delta, Vector2(1, 2));
  EXPECT_FALSE(tips.isShowing());
}

TEST_F(cToolTip, ATapDismissesOnlyAfterTheMinimumTimeAndMarksTheHint) {
  start();
  ::cToolTip tips;
  tips.queueTip(0, Vector2(100, 100), false);
  EXPECT_FALSE(frame(tips, 0.0f, false));
  EXPECT_TRUE(tips.isShowing());
  // After 0.1 s, the 0.8 s minimum has not passed, so the tap is ignored.
  tap(tips);  // 0.1 s on screen
  EXPECT_TRUE(tips.isShowing());
  // Eight more 0.1 s frames bring the time to 0.9 s. The hint still stays up until a tap.
  for (Int i = 0; i < 8; ++i) frame(tips, 0.1f, false);
  EXPECT_TRUE(tips.isShowing());
  EXPECT_FALSE(tips.isTipShown(0));
  tap(tips);
  EXPECT_FALSE(tips.isShowing());
  EXPECT_TRUE(tips.isTipShown(0));
  // Dismissing the hint marks it and writes 1 to its profile key.
  EXPECT_EQ(storedFlag(0), 1);
}

TEST_F(cToolTip, ABlockingHintHoldsTheScreenUntilItIsDismissed) {
  start();
  ::cToolTip tips;
  tips.queueTip(1, Vector2(0, 0), true);
  tips.queueTip(2, Vector2(0, 0), false);
  EXPECT_TRUE(frame(tips, 0.0f, false));
  // One second passes the 0.8 s minimum.
  frame(tips, 1.0f, false);
  EXPECT_TRUE(frame(tips, 0.0f, false));
  tap(tips);
  // The next hint, 2, has not been dismissed yet, so it is not marked.
  EXPECT_FALSE(tips.isTipShown(2));
  EXPECT_TRUE(tips.isShowing());  // the next hint came up at once
  EXPECT_EQ(tips.balloon()->getTipIndex(), 2);
  // The following hint does not block, so update returns false.
  EXPECT_FALSE(frame(tips, 0.0f, false));
}

TEST_F(cToolTip, QueuesOnlyHintsInRangeAndNotYetSeen) {
  start();
  // The flag is set before construction, so the tooltip reads the flags when it is made.
  m_progress->setInt(formatProfileKey(kKeyTipShown, 1), 1);
  ::cToolTip tips;
  EXPECT_TRUE(tips.isTipShown(1));
  EXPECT_TRUE(tips.isTipShown(4));  // 4 modulo 3
  tips.queueTip(1, Vector2(), false);
  tips.queueTip(3, Vector2(), false);
  tips.queueTipAtDefault(7, false);
  // None of these three requests is queued. Hint 1 is already seen, and index 3 is not treated as
  // hint 0 even though isTipShown wraps.
  EXPECT_EQ(tips.getQueueLength(), 0u);
  tips.queueTip(0, Vector2(), false);
  tips.queueTip(0, Vector2(), false);
  // Two requests for the same unseen hint are both queued.
  EXPECT_EQ(tips.getQueueLength(), 2u);
  tips.queueTipAtDefault(2, false);
  frame(tips, 0.0f, false);
  frame(tips, 1.0f, false);
  tap(tips);
  tap(tips);  // the second request of hint 0 is shown again
  EXPECT_EQ(tips.balloon()->getTipIndex(), 0);
  frame(tips, 1.0f, false);
  tap(tips);
  EXPECT_EQ(tips.balloon()->getTipIndex(), 2);
  // The default placement takes y = 600 from the third tip's position in the file.
  EXPECT_EQ(tips.balloon()->getBalloonPosition().y, 600.0f);
}

TEST_F(cToolTip, PointsItsArrowAtTheTargetFromEitherSide) {
  start();
  ::cToolTip tips;
  cToolTipBack& balloon = *tips.balloon();
  struct Case {
    Vector2 point;
    UInt flags;
    Float x;
  };
  // Points low on the screen use the lower balloon, with arrow_delta 30; high points use the upper
  // one, with 20. On the left half the balloon starts delta left of the point; on the right half
  // it starts width minus delta left of it.
  const Case cases[] = {
      {{100, 500}, cToolTipBack::kLower | cToolTipBack::kLeftHalf, 100 - 30},
      {{100, 100}, cToolTipBack::kUpper | cToolTipBack::kLeftHalf, 100 - 20},
      {{900, 100}, cToolTipBack::kUpper | cToolTipBack::kRightHalf, 900 - (200 - 20)},
      {{900, 320}, cToolTipBack::kLower | cToolTipBack::kRightHalf, 900 - (200 - 30)},
  };
  for (const Case& c : cases) {
    balloon.setTarget(c.point, 200);
    EXPECT_EQ(balloon.getVariantFlags(), c.flags) << c.point.x << " " << c.point.y;
    EXPECT_EQ(balloon.getBalloonPosition(), Vector2(c.x, c.point.y));
    EXPECT_EQ(balloon.getArrowPosition(), c.point);
    // The middle piece's 64 px source is scaled by 200 / 64, and the text box takes the 200 width
    // and the file's height of 60.
    EXPECT_FLOAT_EQ(balloon.getMiddleScale(), 200.0f / 64.0f);
    EXPECT_EQ(balloon.getFont()->getSize(), Vector2(200, 60));
  }
}

TEST_F(cToolTip, CancellingDropsAWaitingRequestOrClosesTheShownHint) {
  start();
  ::cToolTip tips;
  tips.queueTip(0, Vector2(), false);
  tips.queueTip(2, Vector2(), false);
  // Cancelling a hint that is only waiting removes its request at once.
  tips.cancelTip(2);
  EXPECT_EQ(tips.getQueueLength(), 1u);
  frame(tips, 0.0f, false);
  EXPECT_TRUE(tips.isShowing());
  tips.cancelTip(0);
  EXPECT_TRUE(tips.isShowing());
  // Cancelling the shown hint closes it on the next update, and it is marked as seen.
  frame(tips, 0.0f, false);
  EXPECT_FALSE(tips.isShowing());
  EXPECT_TRUE(tips.isTipShown(0));
  EXPECT_EQ(storedFlag(0), 1);
}

TEST_F(cToolTip, ANewScreenSizeDropsEveryHintWithoutMarkingIt) {
  start();
  ::cToolTip tips;
  tips.queueTip(0, Vector2(), false);
  tips.queueTip(2, Vector2(), false);
  frame(tips, 0.0f, false);
  g_screen_size_changed = true;
  // The size change is acted on in draw. Every queued and shown hint is dropped, none is marked,
  // and nothing is written to the profile.
  tips.draw();
  g_screen_size_changed = false;
  EXPECT_FALSE(tips.isShowing());
  EXPECT_EQ(tips.getQueueLength(), 0u);
  EXPECT_FALSE(tips.isTipShown(0));
  EXPECT_EQ(storedFlag(0), 0);
}

TEST_F(cToolTip, ClearingDropsEveryHintWithoutMarkingIt) {
  start();
  ::cToolTip tips;
  tips.queueTip(0, Vector2(), false);
  tips.queueTip(2, Vector2(), false);
  frame(tips, 0.0f, false);
  ASSERT_TRUE(tips.isShowing());
  // Like a size change, clear drops both the queue and the shown hint without marking them.
  tips.clear();
  EXPECT_FALSE(tips.isShowing());
  EXPECT_EQ(tips.getQueueLength(), 0u);
  EXPECT_FALSE(tips.isTipShown(0));
}

TEST_F(cToolTip, AHintSeenStaysSeenAfterARestart) {
  // Starting with a named profile lets it be saved and read back after restart.
  start("alice");
  {
    ::cToolTip tips;
    tips.queueTip(2, Vector2(), false);
    frame(tips, 0.0f, false);
    frame(tips, 1.0f, false);
    tap(tips);
    EXPECT_TRUE(tips.isTipShown(2));
    m_progress->saveProfile();
  }
  restart();
  ::cToolTip tips;
  // The flag saved with the profile is read again by the new tooltip.
  EXPECT_TRUE(tips.isTipShown(2));
  EXPECT_FALSE(tips.isTipShown(0));
  tips.queueTip(2, Vector2(), false);
  EXPECT_EQ(tips.getQueueLength(), 0u);
  m_progress->setInt(formatProfileKey(kKeyTipShown, 2), 0);  // as a reset profile has it
  // loadShownFlags reads the profile again, so a flag reset to 0 makes hint 2 unseen.
  tips.loadShownFlags();
  EXPECT_FALSE(tips.isTipShown(2));
}

TEST_F(cToolTip, WithoutTheFileNoHintExists) {
  // An empty tip file leaves no hints. Queuing, even a blocking request, then shows nothing,
  // update returns false and draw must not fail.
  m_services.writeData("common/tooltip.xml", "");
  start();
  ::cToolTip tips;
  EXPECT_EQ(tips.getTipCount(), 0u);
  tips.queueTip(0, Vector2(), true);
  tips.queueTipAtDefault(0, true);
  EXPECT_FALSE(tips.isTipShown(0));
  EXPECT_FALSE(frame(tips, 0.1f, false));
  tips.draw();
}

}  // namespace
}  // namespace CommonGuiTest
