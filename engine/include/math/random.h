#pragma once
// The engine's own random numbers: one process-wide 32-bit state, the same
// sequence on every machine (never the C library's rand). The state starts
// at 1; nothing seeds it from the clock. A seed argument above 0 reseeds
// before drawing.
#include "core/types.h"

void randomSeed(UInt seed);
// state = state * 214013 + 2531011; the draw is bits 16..30, 0..32767.
Int randomNext();

Int randomRaw(Int seed = 0);
// [0, 1], both ends included.
Float random01(Float seed = 0.0f);
// [-1, 1].
Float randomSigned(Float seed = 0.0f);
// [min, max], both ends reachable.
Float randomFloat(Float min, Float max, Float seed = 0.0f);
// [min, max - 1]; when max is not above min the result is min (one draw is
// still made, so the sequence stays the same).
Int randomInt(Int min, Int max, Int seed = 0);
