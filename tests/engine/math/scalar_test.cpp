/*
 * Checks scalar helpers: rounding, signs, clamped inverse trigonometry, float wrappers of the math
 * library, approximate roots and trigonometry within stated bounds, a seeded pseudo-random
 * sequence and the range helpers built on it, flag bits, segment and circle intersection, B-spline
 * points and saturating conversion to Int. The random tests share one generator state, so each
 * calls randomSeed before relying on particular draws.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>

#include "math/fastmath.h"
#include "math/geometry.h"
#include "math/mathutil.h"
#include "math/random.h"
#include "math/rect.h"

namespace {

// The results match truncating x + 0.5 toward zero: -1.2 gives trunc(-0.7) = 0, -1.5 gives -1 and
// 2.5 gives 3. signFloat maps NaN to 0, and cross2(1, 2, 3, 4) is 1*4 - 2*3 = -2.
TEST(Scalar, Rounding) {
  const std::pair<Float, Int> cases[] = {{0.5f, 1}, {1.49f, 1}, {-0.5f, 0}, {-1.5f, -1},
                                         {2.5f, 3}, {-0.4f, 0}, {-1.2f, 0}};
  for (const auto& c : cases) EXPECT_EQ(roundToInt(c.first), c.second) << c.first;
  EXPECT_EQ(signInt(-5), -1);
  EXPECT_EQ(signInt(0), 0);
  EXPECT_EQ(signInt(3), 1);
  EXPECT_EQ(signFloat(-0.1f), -1);
  EXPECT_EQ(signFloat(NAN), 0);
  EXPECT_EQ(signFloat(2), 1);
  EXPECT_EQ(square(-3), 9);
  EXPECT_EQ(cross2(1, 2, 3, 4), -2);
}

// Arguments outside [-1, 1] are clamped, so 1.0000001 gives exactly 0 and -2 gives exactly -pi/2.
// NaN gives pi, the same result as -1.
TEST(Scalar, ClampedInverses) {
  EXPECT_EQ(safeAcos(1.0000001f), 0);
  EXPECT_EQ(safeAcos(-1), mathPi);
  EXPECT_EQ(safeAcos(NAN), mathPi);
  EXPECT_FLOAT_EQ(safeAcos(0), mathHalfPi);
  EXPECT_EQ(safeAsin(-2), -mathHalfPi);
  EXPECT_EQ(safeAsin(1), mathHalfPi);
  EXPECT_FLOAT_EQ(safeAsin(0.5f), 0.5235988f);
}

TEST(Scalar, FloatForms) {
  EXPECT_FLOAT_EQ(mathAtan2(1, 0), mathHalfPi);
  EXPECT_FLOAT_EQ(mathAtan2(0, -1), mathPi);
  EXPECT_EQ(mathFloor(-1.5f), -2);
  EXPECT_EQ(mathCeil(1.2f), 2);
  EXPECT_EQ(mathAbs(-3), 3);
  EXPECT_FLOAT_EQ(mathPow(2, 10), 1024);
  EXPECT_FLOAT_EQ(mathLog(mathExp(2)), 2);
  EXPECT_FLOAT_EQ(mathSin(mathHalfPi), 1);
  EXPECT_FLOAT_EQ(mathTan(mathAtan(0.5f)), 0.5f);
}

// fastInvSqrt stays within 1% of the exact value and fastInvSqrt2 within 0.01%, and an input of 4
// gives exact results. At zero both stay finite but exceed 1e19, while fastSqrt(0) is exactly 0.
TEST(FastMath, InverseSquareRoots) {
  EXPECT_EQ(fastInvSqrt2(4), 0.5f);
  EXPECT_EQ(fastSqrt(4), 2.0f);
  EXPECT_EQ(fastSqrt(0), 0.0f);
  EXPECT_TRUE(std::isfinite(fastInvSqrt(0)));
  EXPECT_GT(fastInvSqrt(0), 1e19f);
  EXPECT_GT(fastInvSqrt2(0), 1e19f);
  for (Float x : {0.01f, 0.1f, 0.2f, 1.0f, 2.0f, 100.0f, 12345.0f}) {
    const Float exact = 1.0f / std::sqrt(x);
    EXPECT_NEAR(fastInvSqrt(x), exact, exact * 0.01f) << x;
    EXPECT_NEAR(fastInvSqrt2(x), exact, exact * 1e-4f) << x;
  }
}

// Each approximation is checked only on the range its loop covers. The plain forms must be within
// 2e-3 (1e-4 for atan, acos and asin), and the precise forms within 1e-6.
TEST(FastMath, PolynomialsNearTheLibrary) {
  for (Float x = -1.5f; x <= 1.5f; x += 0.125f) {
    EXPECT_NEAR(fastSin(x), std::sin(x), 2e-3f) << x;
    EXPECT_NEAR(fastSinPrecise(x), std::sin(x), 1e-6f) << x;
    EXPECT_NEAR(fastCos(x), std::cos(x), 2e-3f) << x;
    EXPECT_NEAR(fastCosPrecise(x), std::cos(x), 1e-6f) << x;
  }
  for (Float x = -0.75f; x <= 0.75f; x += 0.125f) {
    EXPECT_NEAR(fastTan(x), std::tan(x), 2e-3f) << x;
    EXPECT_NEAR(fastTanPrecise(x), std::tan(x), 1e-6f) << x;
  }
  for (Float x = -1.0f; x <= 1.0f; x += 0.125f) {
    EXPECT_NEAR(fastAtan(x), std::atan(x), 1e-4f) << x;
    EXPECT_NEAR(fastAtanPrecise(x), std::atan(x), 1e-6f) << x;
  }
  for (Float x = 0.0f; x <= 1.0f; x += 0.125f) {
    EXPECT_NEAR(fastAcos(x), std::acos(x), 1e-4f) << x;
    EXPECT_NEAR(fastAsin(x), std::asin(x), 1e-4f) << x;
  }
}

// Seed 1 yields 41, 18467, 6334, and so on. Helpers that take a seed argument reseed when it is
// non-zero and otherwise continue the current sequence.
TEST(Random, SequenceFromSeed) {
  randomSeed(1);
  const Int expected[] = {41, 18467, 6334, 26500, 19169};
  for (Int e : expected) EXPECT_EQ(randomNext(), e);

  // random01 divides the draw by 32767, so a draw of 32767 maps to exactly 1.
  EXPECT_EQ(random01(1), 41 / 32767.0f);
  EXPECT_EQ(randomRaw(1), 41);
  EXPECT_EQ(randomRaw(0), 18467);  // no seed: the sequence continues
  // randomSigned maps the draw onto [-1, 1] as draw * 2 / 32767 - 1.
  EXPECT_EQ(randomSigned(1.9f), static_cast<Float>(41 * 2 / 32767.0 - 1.0));  // seed truncated to 1

  randomSeed(3);
  const Int first = randomNext();
  // randomInt returns min + draw % (max - min), so max itself is never returned.
  EXPECT_EQ(randomInt(5, 10, 3), 5 + first % 5);
}

// A seed argument of 0 keeps the current sequence. Over 200 draws, a range of 0 to 2 yields only 0
// and 1, and the seed search shows that randomFloat can return its max exactly.
TEST(Random, Ranges) {
  EXPECT_EQ(randomFloat(2, 2, 0), 2);
  randomSeed(1);
  std::set<Int> seen;
  for (Int i = 0; i < 200; ++i) seen.insert(randomInt(0, 2, 0));
  EXPECT_EQ(seen, (std::set<Int>{0, 1}));
  for (Int i = 0; i < 200; ++i) {
    const Float f = randomFloat(-3, 7, 0);
    EXPECT_GE(f, -3);
    EXPECT_LE(f, 7);
    const Float s = randomSigned();
    EXPECT_GE(s, -1);
    EXPECT_LE(s, 1);
  }
  // Find the seed whose first draw is 32767: the top end is reachable.
  UInt seed = 1;
  for (;; ++seed) {
    randomSeed(seed);
    if (randomNext() == 32767) break;
  }
  EXPECT_EQ(randomFloat(0, 10, static_cast<Float>(seed)), 10.0f);
}

// When max <= min, randomInt returns min but still draws once, so after two such calls the third
// value of the seed-1 sequence comes next.
TEST(Random, EmptyIntRangeGivesMinAndKeepsSequence) {
  randomSeed(1);
  EXPECT_EQ(randomInt(4, 4, 0), 4);
  EXPECT_EQ(randomInt(7, 0, 0), 7);
  EXPECT_EQ(randomNext(), 6334);  // both calls drew once
}

// randomPoint draws x, then y, from the shared generator, so repeating those two calls after the
// same seed reproduces the point exactly.
TEST(Random, RectPointDrawsXFirst) {
  const Rect r(0, 100, 10, 110);
  randomSeed(1);
  const Vector2 p = r.randomPoint();
  randomSeed(1);
  const Float x = randomFloat(0, 10, 0);
  const Float y = randomFloat(100, 110, 0);
  EXPECT_EQ(p, Vector2(x, y));
  EXPECT_TRUE(p.x >= 0 && p.x <= 10 && p.y >= 100 && p.y <= 110);
}

// setFlag ORs the bit in and clearFlag removes it; applying either one twice changes nothing.
TEST(Flags, SetAndClear) {
  EXPECT_EQ(setFlag(4, 2), 6);
  EXPECT_EQ(setFlag(6, 2), 6);
  EXPECT_EQ(clearFlag(6, 2), 4);
  EXPECT_EQ(clearFlag(4, 2), 4);
}

// Touching at an end point counts as a hit. Parallel or disjoint segments return false and leave
// out unchanged.
TEST(Geometry, SegmentIntersection) {
  struct Case {
    Vector2 a1, a2, b1, b2;
    Bool hit;
    Vector2 point;
  };
  const Case cases[] = {
      {{0, 0}, {2, 2}, {0, 2}, {2, 0}, true, {1, 1}},
      {{0, 0}, {1, 0}, {2, 0}, {3, 0}, false, {}},
      {{0, 0}, {2, 0}, {1, 0}, {1, 1}, true, {1, 0}},  // touching with an end point
      {{0, 0}, {2, 0}, {0, 1}, {2, 1}, false, {}},     // parallel
      {{0, 0}, {1, 1}, {3, 0}, {2, 5}, false, {}},
  };
  for (const auto& c : cases) {
    Vector2 out(-9, -9);
    EXPECT_EQ(segmentIntersection(c.a1, c.a2, c.b1, c.b2, out), c.hit);
    if (c.hit) {
      EXPECT_FLOAT_EQ(out.x, c.point.x);
      EXPECT_FLOAT_EQ(out.y, c.point.y);
    } else {
      EXPECT_EQ(out, Vector2(-9, -9));
    }
  }
  EXPECT_GT(triangleArea2(Vector2(0, 0), Vector2(1, 0), Vector2(0, 1)), 0);
}

// Against the unit circle at the origin, a segment crossing it twice reports the midpoint of the
// two crossings, and a single crossing reports that point in either direction. A segment wholly
// inside, a zero-length segment or one passing by reports no hit.
TEST(Geometry, SegmentCircleIntersection) {
  struct Case {
    Vector2 from, to;
    Bool hit;
    Vector2 point;
  };
  const Case cases[] = {
      {{-2, 0}, {2, 0}, true, {0, 0}},  // both crossings: the midpoint
      {{0, 0}, {2, 0}, true, {1, 0}},
      {{2, 0}, {0, 0}, true, {1, 0}},
      {{-0.5f, 0}, {0.5f, 0}, false, {}},  // wholly inside
      {{1, 1}, {1, 1}, false, {}},         // a point
      {{-2, 2}, {2, 2}, false, {}},        // passes by
  };
  for (const auto& c : cases) {
    Vector2 out(-9, -9);
    EXPECT_EQ(segmentCircleIntersection(Vector2(0, 0), 1, c.from, c.to, out), c.hit) << c.from.x;
    if (c.hit) {
      EXPECT_NEAR(out.x, c.point.x, 1e-5f);
      EXPECT_NEAR(out.y, c.point.y, 1e-5f);
    }
  }
}

TEST(Geometry, BSpline) {
  const Vector2 p(3, -2);
  for (Float t : {0.0f, 0.3f, 1.0f}) {
    Vector2 out;
    bSplinePoint(out, p, p, p, p, t);
    EXPECT_FLOAT_EQ(out.x, 3);
    EXPECT_FLOAT_EQ(out.y, -2);
  }
  const Vector2 line[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
  Vector2 out;
  EXPECT_EQ(bSplinePoint(out, line, 0.5f), Vector2(1.5f, 0));
  const Vector2 bent[] = {{0, 0}, {6, 0}, {6, 6}, {0, 6}};
  bSplinePoint(out, bent, 0);
  EXPECT_FLOAT_EQ(out.x, (0 + 4 * 6 + 6) / 6.0f);
  EXPECT_FLOAT_EQ(out.y, (0 + 0 + 6) / 6.0f);
  bSplinePoint(out, bent, 1);
  EXPECT_FLOAT_EQ(out.x, (6 + 4 * 6 + 0) / 6.0f);
  EXPECT_FLOAT_EQ(out.y, (0 + 4 * 6 + 6) / 6.0f);
}

// saturateToInt clamps to [INT_MIN, INT_MAX], truncates toward zero (-1.9 gives -1) and maps NaN
// to 0. roundToInt saturates the same way.
TEST(Scalar, SaturatingToIntHoldsEveryNumberWithinIntsRange) {
  const std::pair<Double, Int> cases[] = {
      {2147483647.0, INT_MAX}, {-2147483649.0, INT_MIN}, {1e9, 1000000000},     {NAN, 0},
      {-1.0, -1},              {1e30, INT_MAX},          {-INFINITY, INT_MIN}, {-1.9, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(saturateToInt(c.first), c.second) << c.first;
  EXPECT_EQ(roundToInt(3e9f), INT_MAX);
  EXPECT_EQ(roundToInt(NAN), 0);
}

}  // namespace
