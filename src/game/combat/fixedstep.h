#pragma once
// Cuts a frame's battle time into fixed steps of 1/60 s, the last step
// taking what remains, so the simulation does not depend on the frame rate.
// A remainder below a millionth of a second is the rounding of the frame's
// sum, not time: six sixtieths run six steps, not a seventh of 1e-8 s.
#include "core/types.h"

class cFixedStep {
 public:
  static constexpr Float kStep = 1.0f / 60.0f;
  static constexpr Float kRoundingNoise = 1e-6f;

  // Calls step(seconds) for each step while it returns true.
  template <typename StepFunction>
  static void run(Float dt, StepFunction&& step) {
    while (dt > kRoundingNoise) {
      const Float seconds = dt < kStep ? dt : kStep;
      dt -= seconds;
      if (!step(seconds)) return;
    }
  }
};
