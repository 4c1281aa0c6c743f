// The gameplay stream: ranges, replays from a seed, and its independence
// from the engine's stream that looks draw from.
#include "game/world/gamerandom.h"

#include <gtest/gtest.h>

#include "math/random.h"

namespace {

TEST(GameRandom, IntegersStayBelowTheUpperBoundAndAnEmptyRangeGivesItsLowerBound) {
  cGameRandom stream(5);
  for (Int i = 0; i < 2000; ++i) {
    // The range is half open: -3 can be drawn, 4 never is.
    const Int v = stream.randomInt(-3, 4);
    EXPECT_GE(v, -3);
    EXPECT_LT(v, 4);
  }
  // An empty range, or a reversed one such as 7 to 2, returns its lower bound, 7.
  EXPECT_EQ(stream.randomInt(7, 7), 7);
  EXPECT_EQ(stream.randomInt(7, 2), 7);
}

TEST(GameRandom, FloatsReachBothEnds) {
  cGameRandom stream(11);
  Float low = 10.0f;
  Float high = -10.0f;
  // Over 200,000 draws both ends come within float precision of -10 and 10, so for floats the
  // upper bound can be reached.
  for (Int i = 0; i < 200000; ++i) {
    const Float v = stream.randomFloat(-10.0f, 10.0f);
    low = std::min(low, v);
    high = std::max(high, v);
  }
  EXPECT_FLOAT_EQ(low, -10.0f);
  EXPECT_FLOAT_EQ(high, 10.0f);
}

TEST(GameRandom, TheSameSeedReplaysTheSameDrawsWhateverTheEngineStreamDraws) {
  cGameRandom a(cGameRandom::missionSeed(0, 3));
  cGameRandom b(cGameRandom::missionSeed(0, 3));
  for (Int i = 0; i < 100; ++i) {
    // Draws from the engine's global stream between the two seeded draws must not shift either
    // seeded stream.
    randomNext();
    randomInt(0, 10);
    EXPECT_EQ(a.next(), b.next());
  }
}

TEST(GameRandom, MissionsStartFromDifferentSeeds) {
  // The world index and the mission index each change the seed, so swapping them, as in (0, 1) and
  // (1, 0), gives a different seed.
  EXPECT_NE(cGameRandom::missionSeed(0, 0), cGameRandom::missionSeed(0, 1));
  EXPECT_NE(cGameRandom::missionSeed(0, 1), cGameRandom::missionSeed(1, 0));
}

}  // namespace
