// Angles, lines, the countdown timer and the rotation-and-translation matrix.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <utility>

#include "system/countdown.h"
#include "system/geometry.h"
#include "system/matrix.h"

namespace {

const Float kPi = static_cast<Float>(M_PI);

TEST(wrapAngle, BringsAnglesIntoTheHalfOpenPeriodAroundZero) {
  // Each row is angle, period and expected result. Results fall in (-period/2, period/2], so pi
  // stays pi, -pi becomes pi, and 190 with a period of 360 becomes -170.
  const Float cases[][3] = {{3 * kPi / 2, 2 * kPi, -kPi / 2}, {kPi / 2, 2 * kPi, kPi / 2}, {kPi, 2 * kPi, kPi},
                            {-kPi, 2 * kPi, kPi},             {9 * kPi / 2, 2 * kPi, kPi / 2},    {0, 2 * kPi, 0},
                            {-7 * kPi / 2, 2 * kPi, kPi / 2}, {190, 360, -170}};
  for (const auto& c : cases) EXPECT_NEAR(wrapAngle(c[0], c[1]), c[2], 1e-4f) << c[0];
}

// The division's result, to the bit, wherever the quicker way is taken.
TEST(wrapAngle, MatchesTheDivisionsResultBitForBit) {
  // The reference a - period * floor(a / period) lands in [0, period) for a positive finite
  // period, and anything above half a period moves down by one period. For example, 3 pi / 2 stays
  // 3 pi / 2 after the floor step and then becomes -pi / 2.
  const auto divided = [](Float a, Float period) {
    const Float r = a - period * std::floor(a / period);
    return r > period / 2.0f ? r - period : r;
  };
  // This is bitwise equality, so -0 and +0 differ, while any two NaNs count as the same.
  const auto same = [](Float x, Float y) { return std::memcmp(&x, &y, sizeof x) == 0 || (x != x && y != y); };
  const Float inf = std::numeric_limits<Float>::infinity();
  const Float tiny = std::numeric_limits<Float>::denorm_min();
  // Zero, negative, subnormal, infinite and NaN periods, and infinite, NaN and signed-zero angles,
  // must all give exactly what the reference gives.
  const Float periods[] = {2 * kPi, 360.0f, 1.0f, 1e-30f, tiny, 0.0f, -0.0f, -2 * kPi, inf, std::nanf("")};
  const Float edges[] = {0.0f, -0.0f, kPi, -kPi, 2 * kPi, -2 * kPi, 180.0f, -180.0f, tiny, -tiny, 1e-7f, -1e-7f,
                         -6.2831e-6f, -6.2832e-6f, inf, -inf, std::nanf("")};
  for (const Float period : periods)
    for (const Float a : edges)
      EXPECT_TRUE(same(wrapAngle(a, period), divided(a, period))) << a << " " << period;
  std::mt19937 random(7);
  std::uniform_real_distribution<Float> turn(-7.0f, 7.0f);
  std::uniform_real_distribution<Float> small(-1e-5f, 1e-5f);
  // Every fourth angle lies within 1e-5 of zero, and the rest span a little over a turn either
  // way. Each angle is tested in radians, and scaled by 60 in degrees.
  for (Int i = 0; i < 200000; ++i) {
    const Float a = i % 4 == 0 ? small(random) : turn(random);
    ASSERT_TRUE(same(wrapAngle(a, 2 * kPi), divided(a, 2 * kPi))) << a;
    ASSERT_TRUE(same(wrapAngle(a * 60.0f, 360.0f), divided(a * 60.0f, 360.0f))) << a * 60.0f;
  }
}

// Turning to a heading gives what a fresh turn gives, to the bit, along a
// walk of repeated and changed headings, signed zeros and no number.
TEST(Turn, TurningToAHeadingMatchesAFreshTurn) {
  const Float nan = std::numeric_limits<Float>::quiet_NaN();
  // Compares angle, c and s bit for bit. The incremental turnTo must therefore match a fresh
  // construct even when the heading repeats, flips between 0 and -0, moves by one float, or is
  // NaN.
  Turn turn(0.0f);
  for (const Float heading :
       {0.0f, -0.0f, -0.0f, 0.0f, 1.0f, 1.0f, std::nextafter(1.0f, 2.0f), -3.0f, nan, nan, 0.5f}) {
    turn.turnTo(heading);
    const Turn fresh(heading);
    for (const auto& [got, want] :
         {std::pair{turn.angle, fresh.angle}, std::pair{turn.c, fresh.c}, std::pair{turn.s, fresh.s}})
      EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << heading;
  }
}

// Each pass wraps the difference, steps by step when it is over one degree, and stops aimed once
// tolerance exceeds it. Passes go on while the summed tolerance stays under the limit.
TEST(turnAngleTowards, StepsTowardTheTargetForAsManyPassesAsTheToleranceFitsTheLimit) {
  struct Case {
    Float angle, target, step, tolerance, limit;
    Bool aimed;
    Float after;
  };
  // In the first case the sums run 0.0873, 0.1746, 0.2619, so three steps of 0.1 reach 0.3 without
  // aiming. For a target of 0.05, one step reaches 0.1 and 0.0873 > 0.05 makes it aimed. From 3 to
  // -3 the difference -6 wraps to about 0.283, so two passes (sums 0.01, 0.02) climb to 3.2.
  const Case cases[] = {
      {0, 0.5f, 0.1f, 0.0873f, 0.2618f, false, 0.3f},
      {0, 0.05f, 0.1f, 0.0873f, 0.2618f, true, 0.1f},
      {0, -0.5f, 0.1f, 0.0873f, 0.2618f, false, -0.3f},
      // Within one degree nothing turns, and it is aimed.
      {0.3f, 0.31f, 0.1f, 0.0873f, 0.2618f, true, 0.3f},
      // Across the wrap the short way round.
      {3.0f, -3.0f, 0.1f, 0.01f, 0.02f, false, 3.2f},
      // No limit: nothing happens.
      {0, 0.5f, 0.1f, 0.0873f, 0.0f, false, 0.0f},
      // A tolerance of 0 or less makes one pass instead of an endless loop.
      {0, 0.5f, 0.1f, 0.0f, 1.0f, false, 0.1f},
      {0, 0.5f, 0.1f, -1.0f, 1.0f, false, 0.1f},
  };
  for (const Case& c : cases) {
    Float angle = c.angle;
    EXPECT_EQ(turnAngleTowards(c.step, c.target, c.tolerance, c.limit, angle), c.aimed) << c.target;
    EXPECT_NEAR(angle, c.after, 1e-5f) << c.target;
  }
}

// The turn gives what the same passes give with every angle wrapped by the
// division, to the bit: equal angles, angles a float apart, across the wrap.
TEST(turnAngleTowards, MatchesTheTurnWithTheDivisionsWrapBitForBit) {
  // This is the reference for each pass, with the wrap written as the division and one degree and
  // two pi as literal floats. A limit that is not above 0, NaN included, returns at once.
  const auto byDivision = [](Float step, Float target, Float tolerance, Float limit, Float& angle) {
    const Float one_degree = 0.017453292519943295f;
    const Float two_pi = 6.283185307179586f;
    if (!(limit > 0.0f)) return false;
    Float sum = 0.0f;
    do {
      Float d = target - angle;
      d -= two_pi * std::floor(d / two_pi);
      if (d > two_pi / 2.0f) d -= two_pi;
      if (std::fabs(d) > one_degree) angle += d >= 0.0f ? step : -step;
      if (tolerance > std::fabs(d)) return true;
      sum += tolerance;
    } while (tolerance > 0.0f && sum < limit);
    return false;
  };
  std::mt19937 random(11);
  std::uniform_real_distribution<Float> turn(-7.0f, 7.0f);
  std::uniform_int_distribution<Int> pick(0, 3);
  const Float steps[] = {1.0f / 60.0f, 0.1f, 1e-6f, 0.0f};
  const Float tolerances[] = {0.017453292f, 0.0872665f, 0.0f, -1.0f};
  const Float limits[] = {0.0523599f, 0.1396263f, 1.0f, 0.0f};
  for (Int i = 0; i < 100000; ++i) {
    const Float angle = turn(random);
    Float target = turn(random);
    // Every fourth pair has equal angles, and another fourth targets the next float up or down,
    // where the wrapped difference is tiny or zero.
    if (i % 4 == 1) target = angle;
    if (i % 4 == 2) target = std::nextafter(angle, i % 8 == 2 ? 10.0f : -10.0f);
    // Step, tolerance and limit each include 0, and tolerance also -1, so the zero-limit and
    // single-pass paths are compared as well.
    const Float step = steps[pick(random)], tolerance = tolerances[pick(random)], limit = limits[pick(random)];
    Float got = angle, want = angle;
    ASSERT_EQ(turnAngleTowards(step, target, tolerance, limit, got), byDivision(step, target, tolerance, limit, want))
        << angle << " " << target;
    ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << angle << " " << target;
  }
}

TEST(segmentsIntersect, TellsCrossingSegmentsFromTheRest) {
  struct Case {
    Vector2 a1, a2, b1, b2;
    Bool crosses;
  };
  // Segments that share no point, one lying beyond the end of the other, and one stopping short (x
  // = 2 from y 1 to 3 never reaches y 0) must all report no crossing.
  const Case cases[] = {
      {{0, 0}, {2, 2}, {0, 2}, {2, 0}, true},   {{0, 0}, {1, 0}, {0, 1}, {1, 1}, false},
      {{0, 0}, {4, 0}, {2, -1}, {2, 1}, true},  {{0, 0}, {4, 0}, {5, -1}, {5, 1}, false},
      {{0, 0}, {4, 0}, {2, 1}, {2, 3}, false},  {{10, 10}, {10, 0}, {0, 5}, {20, 5}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(segmentsIntersect(c.a1, c.a2, c.b1, c.b2), c.crosses);
}

TEST(lineIntersection, FindsWhereTheInfiniteLinesMeet) {
  Vector2 out;
  lineIntersection(Vector2(0, 0), Vector2(2, 2), Vector2(0, 2), Vector2(2, 0), out);
  EXPECT_FLOAT_EQ(out.x, 1.0f);
  EXPECT_FLOAT_EQ(out.y, 1.0f);
  // The lines meet at 5, 0 even though that point lies outside both segments.
  lineIntersection(Vector2(0, 0), Vector2(1, 0), Vector2(5, 3), Vector2(5, 4), out);
  EXPECT_FLOAT_EQ(out.x, 5.0f);
  EXPECT_FLOAT_EQ(out.y, 0.0f);
}

TEST(cCountDown, ExpiresOnceItsPeriodHasRunOut) {
  // A timer that was never restarted counts as expired at once.
  cCountDown never_restarted(1.0f);
  EXPECT_TRUE(never_restarted.tick(0.1f));
  cCountDown timer(1.0f);
  timer.restart();
  // Nine ticks of 0.1 stay under 1; the tenth reaches it, and the timer stays expired on the next
  // tick.
  for (Int i = 0; i < 9; ++i) EXPECT_FALSE(timer.tick(0.1f)) << i;
  EXPECT_TRUE(timer.tick(0.1f));
  EXPECT_TRUE(timer.tick(0.1f));
  // After setPeriod and restart, 0.2 is short of 0.3 and 0.4 is past it.
  timer.setPeriod(0.3f);
  timer.restart();
  EXPECT_FALSE(timer.tick(0.2f));
  EXPECT_TRUE(timer.tick(0.2f));
}

TEST(cCountDown, AnEmptyOrBrokenPeriodExpiresAtTheFirstTick) {
  // Each of these periods makes the first tick report expiry, even a tick of 0.
  for (Float period : {0.0f, -2.0f, std::nanf("")}) {
    cCountDown timer(period);
    timer.restart();
    EXPECT_TRUE(timer.tick(0.0f)) << period;
  }
}

// get takes row, then column, with the translation in column 3. At pi/2, setAngle gives +1 at (0,
// 1) and -1 at (1, 0). setAngleZ and the angle constructor give the opposite signs, with -sin at
// (0, 1).
TEST(cMatrix, TurnsAboutItsAxisAndKeepsTheTranslation) {
  cMatrix m;
  m.setTranslation(3, 4, 5);
  m.setAngle(kPi / 2);
  EXPECT_NEAR(m.get(0, 1), 1.0f, 1e-6f);
  EXPECT_NEAR(m.get(1, 0), -1.0f, 1e-6f);
  EXPECT_NEAR(m.get(0, 0), 0.0f, 1e-6f);
  EXPECT_NEAR(m.get(2, 2), 1.0f, 1e-6f);
  EXPECT_EQ(m.get(0, 3), 3.0f);
  EXPECT_EQ(m.get(2, 3), 5.0f);
  m.setAngleZ(kPi / 6);
  EXPECT_NEAR(m.get(0, 1), -0.5f, 1e-6f);
  EXPECT_NEAR(m.get(1, 0), 0.5f, 1e-6f);
  m.reset();
  const Float identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
  // getTransform holds three rows of four, row by row, so the identity has 1 at indices 0, 5 and
  // 10.
  for (Int i = 0; i < 12; ++i) EXPECT_EQ(m.getTransform()[i], identity[i]) << i;
}

TEST(cMatrix, AngleConstructorTurnsInTheScreenPlane) {
  const cMatrix m(kPi / 6);
  EXPECT_NEAR(m.get(0, 0), std::cos(kPi / 6), 1e-6f);
  EXPECT_NEAR(m.get(0, 1), -0.5f, 1e-6f);
  EXPECT_NEAR(m.get(1, 0), 0.5f, 1e-6f);
  EXPECT_EQ(m.get(2, 2), 1.0f);
  // A quarter turn about the x axis puts -1 at (1, 2) and +1 at (2, 1), leaving (0, 0) at 1.
  const cMatrix about_x(1, 0, 0, kPi / 2);
  EXPECT_NEAR(about_x.get(1, 2), -1.0f, 1e-6f);
  EXPECT_NEAR(about_x.get(2, 1), 1.0f, 1e-6f);
  EXPECT_NEAR(about_x.get(0, 0), 1.0f, 1e-6f);
  EXPECT_EQ(about_x.get(0, 3), 1.0f);
}

}  // namespace
