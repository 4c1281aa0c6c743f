#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

#include "core/timer.h"
#include "fake_clock.h"
#include "settings/constants.h"

namespace {

// Before the first line: the engine decides where its log goes then.
const bool kLogToStderr = setenv("ORVANTA_LOG", "stderr", 1) == 0;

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

// Constants holding only the "Time" group's texts; a key left out reads
// as the default asked for, as the constants service gives it.
class cTimeConstants : public Engine::iConstants {
 public:
  explicit cTimeConstants(std::map<String, String> texts) : m_texts(std::move(texts)) {}
  Bool getWString(const String&, const String&, WString&) override { return false; }
  Bool getString(const String&, const String&, String&) override { return false; }
  Bool getVector3(const String&, const String&, Vector3&) override { return false; }
  Bool getColor(const String&, const String&, DXColor&) override { return false; }
  Bool getFloat(const String& group, const String& key, Float& out, Float default_value) override {
    const auto found = group == "Time" ? m_texts.find(key) : m_texts.end();
    out = found == m_texts.end() ? default_value : std::strtof(found->second.c_str(), nullptr);
    return found != m_texts.end();
  }
  Bool getULong(const String&, const String&, ULong&, ULong) override { return false; }
  Bool getLong(const String&, const String&, Long&, Long) override { return false; }
  Bool getUInt(const String&, const String&, UInt&, UInt) override { return false; }
  Bool getInt(const String&, const String&, Int&, Int) override { return false; }
  Bool getBool(const String&, const String&, Bool&, Bool) override { return false; }

 private:
  std::map<String, String> m_texts;
};

// MinFps and MaxFps are ranged as the other constants are: one out of its
// range (left out, 0, a hundredth, NaN, past the top) keeps the clock's own
// rate with one line, so that no frame carries more than a tenth of a second
// of play and the limiter never sleeps longer than one.
TEST_F(Timer, FrameRatesOutOfTheirRangeKeepTheClocksOwnWithOneLine) {
  const struct {
    std::map<String, String> texts;
    Float min_fps, max_fps;
    std::vector<std::string> lines;
  } cases[] = {
      {{{"MinFps", "15"}, {"MaxFps", "60"}}, 15.0f, 60.0f, {}},
      {{{"MinFps", "10"}, {"MaxFps", "1000"}}, 10.0f, 1000.0f, {}},
      {{{"MinFps", "0.01"}, {"MaxFps", "60"}},
       15.0f,
       60.0f,
       {"(WW) Constant Time/MinFps 0.01 is out of range [10, 1000]; using 15."}},
      {{{"MinFps", "nan"}, {"MaxFps", "0.5"}},
       15.0f,
       200.0f,
       {"(WW) Constant Time/MinFps nan is out of range [10, 1000]; using 15.",
        "(WW) Constant Time/MaxFps 0.5 is out of range [10, 1000]; using 200."}},
      {{{"MaxFps", "100000"}},
       15.0f,
       200.0f,
       {"(WW) Constant Time/MinFps 0 is out of range [10, 1000]; using 15.",
        "(WW) Constant Time/MaxFps 100000 is out of range [10, 1000]; using 200."}},
  };
  ASSERT_TRUE(kLogToStderr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines.empty() ? "in range" : c.lines.front());
    cTimeConstants constants(c.texts);
    ::testing::internal::CaptureStderr();
    Engine::cTimer timer;
    const std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(timer.getMinFps(), c.min_fps);
    EXPECT_EQ(timer.getMaxFps(), c.max_fps);
    std::vector<std::string> lines;
    for (std::size_t at = 0, end = 0; (end = logged.find('\n', at)) != std::string::npos; at = end + 1)
      if (logged.find("Constant", at) < end) lines.push_back(logged.substr(logged.find("(WW)", at), end - logged.find("(WW)", at)));
    EXPECT_EQ(lines, c.lines);
    // A frame of 100 s carries at most 1 / MinFps of play.
    m_clock.m_now += 100000;
    timer.update();
    EXPECT_FLOAT_EQ(timer.getRealDelta(), 1.0f / c.min_fps);
  }
}

}  // namespace
