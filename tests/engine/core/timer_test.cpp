#include <gtest/gtest.h>

#include <cmath>

#include "core/timer.h"
#include "fake_clock.h"

namespace {

class Timer : public ::testing::Test {
 protected:
  FakeClock m_clock;
};

TEST_F(Timer, SameMillisecondGivesAMicrosecondNotZero) {
  Engine::cTimer timer;
  m_clock.m_sleep_advances = false;
  timer.update();
  EXPECT_FLOAT_EQ(timer.getRealDelta(), 0.000001f);
}

TEST_F(Timer, LimiterSleepsAwayTheRestOfAShortFrame) {
  Engine::cTimer timer;
  m_clock.m_now += 2;
  timer.update();
  ASSERT_EQ(m_clock.m_sleeps.size(), 1u);
  // (1/200 - 0.002) x 1000 is 2.9999998 in Float arithmetic, truncated.
  EXPECT_EQ(m_clock.m_sleeps[0], 2u);
  EXPECT_NEAR(timer.getRealDelta(), 0.004f, 1e-6f);
  m_clock.m_now += 7;
  timer.update();
  EXPECT_EQ(m_clock.m_sleeps.size(), 1u);
  EXPECT_EQ(m_clock.m_yields, 1);
}

TEST_F(Timer, LongFrameIsClampedAndMakesAFrameDue) {
  Engine::cTimer timer;
  timer.setFrameDue(false);
  m_clock.m_now += 500;
  timer.update();
  EXPECT_FLOAT_EQ(timer.getRealDelta(), 1.0f / 15.0f);
  EXPECT_TRUE(timer.takeFrameDue());
  EXPECT_FALSE(timer.takeFrameDue());
}

TEST_F(Timer, ResetGivesTwoZeroFramesThenTheRealOne) {
  Engine::cTimer timer;
  m_clock.m_now += 20;
  timer.reset();
  EXPECT_EQ(timer.getRealDelta(), 0.0f);
  EXPECT_EQ(timer.getDelta(), 0.0f);
  m_clock.m_now += 20;
  timer.update();
  EXPECT_EQ(timer.getRealDelta(), 0.0f);
  m_clock.m_now += 20;
  timer.update();
  EXPECT_NEAR(timer.getRealDelta(), 0.020f, 1e-6f);
}

TEST_F(Timer, TimeScaleAppliesFromTheNextUpdate) {
  Engine::cTimer timer;
  timer.setTimeScale(0.5f);
  m_clock.m_now += 40;
  timer.update();
  EXPECT_FLOAT_EQ(timer.getDelta(), timer.getRealDelta() * 0.5f);
  EXPECT_FLOAT_EQ(timer.getFrameTime(), timer.getDelta());
}

TEST_F(Timer, WrappedCounterCountsAsOneMillisecond) {
  m_clock.m_now = 0xFFFFFFF0u;
  Engine::cTimer timer;
  m_clock.m_now = 5;  // wrapped
  timer.update();
  // 1 ms for the wrap, then the limiter's sleep of 3 ms.
  EXPECT_NEAR(timer.getRealDelta(), 0.004f, 1e-6f);
  EXPECT_EQ(m_clock.m_sleeps, std::vector<UInt>{3u});
}

TEST_F(Timer, TimeKeepsAdvancingAfterDaysOfRunning) {
  Engine::cTimer timer;
  timer.setMinFps(1.0f);
  for (int day = 0; day < 3; ++day) {
    for (int i = 0; i < 24 * 3600; ++i) {
      m_clock.m_now += 1000;
      timer.update();
    }
  }
  EXPECT_NEAR(timer.getRealDelta(), 1.0f, 1e-6f);
  EXPECT_FLOAT_EQ(timer.getTime(), 3.0f * 24 * 3600);
}

TEST_F(Timer, DrawPacingFollowsTheDrawRate) {
  Engine::cTimer timer;
  EXPECT_EQ(timer.getDrawRate(), 200.0f);
  // Frames of 10 ms: 100 fps against a draw rate of 200: every frame is due.
  for (int i = 0; i < 30; ++i) {
    m_clock.m_now += 10;
    timer.update();
  }
  EXPECT_NEAR(timer.getFps(), 100.0f, 1.0f);
  EXPECT_TRUE(timer.takeFrameDue());
}

}  // namespace
