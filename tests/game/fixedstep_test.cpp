// Cutting a frame's battle time into steps of 1/60 s.
#include "game/combat/fixedstep.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Collects the length of each step that cFixedStep::run hands to the callback; returning true lets
// the run go on through the whole frame.
std::vector<Float> steps(Float dt) {
  std::vector<Float> taken;
  cFixedStep::run(dt, [&](Float s) {
    taken.push_back(s);
    return true;
  });
  return taken;
}

TEST(FixedStep, AFrameOfFiftyMillisecondsRunsTwoFullStepsAndTheRemainder) {
  const std::vector<Float> taken = steps(0.05f);
  ASSERT_EQ(taken.size(), 3u);
  // 0.05 s holds two full steps of 1/60 s (0.0333 s), so the third step is the remainder, about
  // 0.016666664. The remainder picks up float rounding, so it is compared with EXPECT_FLOAT_EQ and
  // not exactly.
  EXPECT_EQ(taken[0], 0.016666668f);
  EXPECT_EQ(taken[1], 0.016666668f);
  EXPECT_FLOAT_EQ(taken[2], 0.016666664f);
}

TEST(FixedStep, StepCountsFollowTheFrameTime) {
  struct Case {
    Float dt;
    std::size_t count;
  };
  // 0.3 s gives 18 steps. A frame of 1/144 s is shorter than a step and still runs once. Zero and
  // negative frame times run no steps.
  for (const Case& c : {Case{0.05f * 6.0f, 18}, Case{(1.0f / 60.0f) * 6.0f, 6}, Case{1.0f / 60.0f, 1},
                        Case{1.0f / 144.0f, 1}, Case{0.0f, 0}, Case{-1.0f, 0}}) {
    EXPECT_EQ(steps(c.dt).size(), c.count) << c.dt;
  }
}

TEST(FixedStep, AStepThatReturnsFalseEndsTheFrame) {
  Int calls = 0;
  // The callback returns false on its second call. That stops the run at 2, although 0.1 s would
  // hold six steps.
  cFixedStep::run(0.1f, [&](Float) { return ++calls < 2; });
  EXPECT_EQ(calls, 2);
}

}  // namespace
