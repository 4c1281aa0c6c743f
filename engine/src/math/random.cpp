/*
 * Keeps one linear congruential state that every draw shares. Each draw reseeds only for a
 * positive seed, steps once and scales the 15-bit result (0 to 32767) into its range. From state 1
 * the step gives 1 * 214013 + 2531011 = 2745024, and bits 16 and up give 41.
 */
#include "math/random.h"

#include <cmath>

namespace {

UInt g_state = 1;

// Reseeds for a positive seed; a Float seed counts by its whole part.
void seedFrom(Double seed) {
  if (!(seed > 0.0)) return;
  randomSeed(seed >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<UInt>(seed));
}

}  // namespace

void randomSeed(UInt seed) { g_state = seed; }

Int randomNext() {
  g_state = g_state * 214013u + 2531011u;
  return static_cast<Int>((g_state >> 16) & 0x7FFF);
}

Int randomRaw(Int seed) {
  seedFrom(seed);
  return randomNext();
}

Float random01(Float seed) {
  seedFrom(seed);
  return static_cast<Float>(randomNext() / 32767.0);
}

Float randomSigned(Float seed) {
  seedFrom(seed);
  return static_cast<Float>(randomNext() * 2 / 32767.0 - 1.0);
}

Float randomFloat(Float min, Float max, Float seed) {
  seedFrom(seed);
  const Double draw = randomNext();
  return static_cast<Float>(min + draw * (static_cast<Double>(max) - min) / 32767.0);
}

Int randomInt(Int min, Int max, Int seed) {
  seedFrom(seed);
  const LongLong draw = randomNext();
  // The draw is taken before this check, so an empty range still advances the state; min 2 and max
  // 5 give results 2 to 4.
  if (max <= min) return min;
  return static_cast<Int>(min + draw % (static_cast<LongLong>(max) - min));
}
