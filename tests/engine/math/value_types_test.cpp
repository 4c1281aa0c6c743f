/*
 * Tests the Rect and Vector2 value types: half-open containment, growth from the empty state, how
 * assignment and copy construction treat the empty flag, touching versus overlapping, walking the
 * perimeter, origin-and-size construction with moves, and vector arithmetic, length and angles.
 * Rect is built as (left, top, right, bottom).
 */
#include <climits>
#include <gtest/gtest.h>

#include <cmath>

#include "math/mathutil.h"
#include "math/rect.h"
#include "math/vector2.h"

namespace {

void expectRect(const Rect& r, Float left, Float top, Float right, Float bottom) {
  EXPECT_EQ(r.left, left);
  EXPECT_EQ(r.top, top);
  EXPECT_EQ(r.right, right);
  EXPECT_EQ(r.bottom, bottom);
}

// left and top are inclusive while right and bottom are exclusive, so a rectangle of zero width
// contains no point.
TEST(Rect, ContainsIsHalfOpen) {
  const Rect r(0, 0, 10, 5);
  const std::pair<Vector2, Bool> cases[] = {
      {{0, 0}, true}, {{9.99f, 4.99f}, true}, {{10, 2}, false}, {{2, 5}, false}, {{-0.01f, 2}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(r.contains(c.first), c.second) << c.first.x << "," << c.first.y;
  EXPECT_FALSE(Rect(3, 0, 3, 10).contains(Vector2(3, 1)));
}

// The first addPoint sets all four sides to that point; later calls only widen the rectangle.
TEST(Rect, AddPointStartsFromEmpty) {
  Rect r;
  EXPECT_TRUE(r.empty);
  r.addPoint(3, 4);
  EXPECT_FALSE(r.empty);
  expectRect(r, 3, 4, 3, 4);
  r.addPoint(1, 9);
  expectRect(r, 1, 4, 3, 9);
}

// Copy assignment clears the empty flag while copy construction keeps it. The assigned copy's next
// addPoint therefore widens from (0, 0, 0, 0) instead of starting at the point.
TEST(Rect, AssignmentMakesNonEmpty) {
  const Rect source;
  Rect copy;
  copy = source;
  EXPECT_FALSE(copy.empty);
  copy.addPoint(5, 5);
  expectRect(copy, 0, 0, 5, 5);

  const Rect constructed(source);  // a copy keeps the flag
  EXPECT_TRUE(constructed.empty);
}

// intersects accepts shared edges and corners, while overlaps requires shared interior area.
TEST(Rect, TouchingIntersectsButDoesNotOverlap) {
  const Rect a(0, 0, 10, 10);
  EXPECT_TRUE(a.intersects(Rect(10, 0, 20, 10)));
  EXPECT_FALSE(a.overlaps(Rect(10, 0, 20, 10)));
  EXPECT_TRUE(a.intersects(Rect(10, 10, 20, 20)));
  EXPECT_FALSE(a.overlaps(Rect(10, 10, 20, 20)));
  EXPECT_TRUE(a.overlaps(Rect(9, 9, 20, 20)));
  EXPECT_FALSE(a.intersects(Rect(10.5f, 0, 20, 10)));
}

// The walk starts at top-left and goes right, down, left and up; this perimeter is 30. So 12 is
// the full top edge of 10 plus 2 down, 17 is 2 back along the bottom, and 31 and 61 wrap to 1. A
// negative distance does not wrap, so -2 lies left of the start.
TEST(Rect, PerimeterPointWalksClockwise) {
  const Rect r(0, 0, 10, 5);
  const std::pair<Float, Vector2> cases[] = {
      {0, {0, 0}},  {12, {10, 2}}, {17, {8, 5}},   {28, {0, 2}},  {30, {0, 0}},
      {31, {1, 0}}, {61, {1, 0}},  {-2, {-2, 0}}, {1e30f, {0, 0}},
  };
  for (const auto& c : cases) {
    const Vector2 p = r.perimeterPoint(c.first);
    EXPECT_FLOAT_EQ(p.x, c.second.x) << c.first;
    EXPECT_FLOAT_EQ(p.y, c.second.y) << c.first;
  }
  // A rectangle without a border, or an endless distance, ends at the start.
  EXPECT_EQ(Rect(2, 3, 2, 3).perimeterPoint(5), Vector2(2, 3));
  EXPECT_EQ(Rect(5, 5, 0, 0).perimeterPoint(5), Vector2(5, 5));
  EXPECT_EQ(r.perimeterPoint(INFINITY), Vector2(0, 0));
}

// fromOriginSize adds the size to the origin and clears the empty flag. inflate pushes every side
// outward, so the width grows by twice the x amount.
TEST(Rect, OriginSizeSidesAndMoves) {
  Rect r;
  r.fromOriginSize(Point(2, 3), 4, 5);
  expectRect(r, 2, 3, 6, 8);
  EXPECT_FALSE(r.empty);
  EXPECT_EQ(r.getWidth(), 4);
  EXPECT_EQ(r.getHeight(), 5);
  EXPECT_EQ(r.getSize(), Vector2(4, 5));
  EXPECT_EQ(r.getCenter(), Vector2(4, 5.5f));
  r.inflate(Vector2(1, 2));
  expectRect(r, 1, 1, 7, 10);
  r.offset(Vector2(-1, 1));
  expectRect(r, 0, 2, 6, 11);
  EXPECT_TRUE(r == Rect(0, 2, 6, 11));
  EXPECT_TRUE(r != Rect(0, 2, 6, 12));
}

// != compares exactly, so a one-ulp difference counts as unequal.
TEST(Vector2, Arithmetic) {
  Vector2 v(1, 2);
  EXPECT_EQ(v + Vector2(3, 4), Vector2(4, 6));
  EXPECT_EQ(v += Vector2(1, 1), Vector2(2, 3));
  EXPECT_EQ(v -= Vector2(2, 2), Vector2(0, 1));
  EXPECT_EQ(Vector2(1, 2).scaledBy(3), Vector2(3, 6));
  EXPECT_EQ(Vector2(1, 2).dot(Vector2(3, 4)), 11);
  EXPECT_EQ(Vector2(3, 4).getLength(), 5);
  EXPECT_EQ(Vector2().fromPoint(Point(-3, 7)), Vector2(-3, 7));
  EXPECT_FALSE(Vector2(1, 2) != Vector2(1, 2));
  EXPECT_TRUE(Vector2(1, 2) != Vector2(1, std::nextafter(2.0f, 3.0f)));
}

// setLength keeps the direction and treats a negative length as a reversal: (3, 4) at -10 becomes
// (-6, -8). Zero vectors stay zero.
TEST(Vector2, LengthAndNormalize) {
  Vector2 v(3, 4);
  v.setLength(5);
  EXPECT_EQ(v, Vector2(3, 4));
  v.setLength(-10);
  EXPECT_FLOAT_EQ(v.x, -6);
  EXPECT_FLOAT_EQ(v.y, -8);
  Vector2 zero;
  zero.setLength(5);
  EXPECT_EQ(zero, Vector2());
  zero.normalize();
  EXPECT_EQ(zero, Vector2());
  Vector2 n(0, -2);
  n.normalize();
  EXPECT_EQ(n, Vector2(0, -1));
}

// Without an argument, getAngle measures from +x as atan2(y, x). With another vector it gives the
// unsigned angle between the two, and in the slanted case a cosine that rounds just above 1 still
// yields exactly 0.
TEST(Vector2, Angles) {
  EXPECT_FLOAT_EQ(Vector2(0, 1).getAngle(), mathHalfPi);
  EXPECT_FLOAT_EQ(Vector2(-1, 0).getAngle(), mathPi);
  EXPECT_FLOAT_EQ(Vector2(1, 0).getAngle(), 0);
  const Vector2 right(1, 0);
  const Vector2 up(0, -3);
  EXPECT_FLOAT_EQ(Vector2(2, 0).getAngle(&up), mathHalfPi);
  EXPECT_FLOAT_EQ(Vector2(-5, 0).getAngle(&right), mathPi);
  // Parallel directions whose rounded product passes 1 still give 0.
  // (Their unit vectors' product rounds to 1.00000012.)
  const Vector2 slanted(0.05f, 0.335f);
  EXPECT_EQ(slanted.scaledBy(2).getAngle(&slanted), 0.0f);
}

// Origin and size are added as floats, so INT_MAX + INT_MAX gives about 2^32 without integer
// overflow.
TEST(Rect, AnOriginAndASizeBeyondIntsRangeAddUpAsFloats) {
  Rect r;
  r.fromOriginSize(Point(INT_MAX, INT_MIN), INT_MAX, -1);
  EXPECT_FLOAT_EQ(r.right, 2.0f * 2147483648.0f);
  EXPECT_FLOAT_EQ(r.bottom, -2147483648.0f);
}

}  // namespace
