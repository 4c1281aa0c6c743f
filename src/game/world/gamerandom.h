#pragma once
// The random numbers that decide a fight (enemies' path deviation, slow and
// defence rolls, cannon scatter, the choice of death effects), apart from
// the engine's stream that particles, sound variants and other looks draw
// from. So a mission replays exactly from its seed, whatever the effects
// and sounds draw in between. Every mission start seeds it afresh from the
// world and mission index.
//
// The generator: state = state x 214013 + 2531011 (32 bits), each draw
// bits 16..30, 0..32767.
#include "core/types.h"

class cGameRandom {
 public:
  static constexpr Int kMax = 32767;

  explicit cGameRandom(UInt seed = 1) : m_state(seed) {}

  void seed(UInt seed) { m_state = seed; }
  // The seed a mission starts from.
  static UInt missionSeed(Int world, Int mission);

  // 0..32767.
  Int next();
  // min .. max - 1; min when max is not above min (one draw is made all the
  // same, so the sequence does not depend on the range).
  Int randomInt(Int min, Int max);
  // min .. max, both ends reachable.
  Float randomFloat(Float min, Float max);

 private:
  UInt m_state;
};

// The one gameplay stream of the game.
cGameRandom& gameRandom();
