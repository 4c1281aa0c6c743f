#include "game/world/gamerandom.h"

// Mixes the world and mission indices into a seed, so each mission replays the same stream.
UInt cGameRandom::missionSeed(Int world, Int mission) {
  return 0x9E3779B9u ^ (static_cast<UInt>(world) * 7919u + static_cast<UInt>(mission) * 104729u + 17u);
}

Int cGameRandom::next() {
  // Steps the 32-bit state with unsigned wrap-around, and the draw keeps bits 16 to 30.
  m_state = m_state * 214013u + 2531011u;
  return static_cast<Int>((m_state >> 16) & 0x7FFFu);
}

Int cGameRandom::randomInt(Int min, Int max) {
  const Int draw = next();
  if (max <= min) return min;
  const LongLong range = static_cast<LongLong>(max) - min;
  // The range is taken as LongLong so that max - min cannot overflow. randomInt(10, 20) with a
  // draw of 12345 gives 10 + 5 = 15.
  return static_cast<Int>(min + draw % range);
}

Float cGameRandom::randomFloat(Float min, Float max) {
  // A draw of 32767 gives max exactly, and a draw of 0 gives min.
  return min + static_cast<Float>(next()) * (max - min) / static_cast<Float>(kMax);
}

cGameRandom& gameRandom() {
  static cGameRandom stream;
  return stream;
}
