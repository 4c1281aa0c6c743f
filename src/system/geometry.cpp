/*
 * Angle wrapping and segment and line tests, all done with floors and two-dimensional cross
 * products.
 */
#include "system/geometry.h"

#include <cmath>

Float wrapAngleByDivision(Float a, Float period) {
  // r falls in [0, period), then the upper half is moved down: a = 7 with period = 4 gives r = 3,
  // which is returned as -1.
  const Float r = a - period * std::floor(a / period);
  return r > period / 2.0f ? r - period : r;
}

Bool segmentsIntersect(const Vector2& a1, const Vector2& a2, const Vector2& b1, const Vector2& b2) {
  const Vector2 d = a2 - a1;
  const Float k = d.x * a1.y - a1.x * d.y;
  const Bool side1 = d.x * b1.y - d.y * b1.x < k;
  const Bool side2 = d.x * b2.y - d.y * b2.x < k;
  if (side1 == side2) return false;
  const Vector2 e = b2 - b1;
  const Float k2 = b1.y * e.x - b1.x * e.y;
  return (k2 > e.x * a2.y - e.y * a2.x) != (k2 > e.x * a1.y - e.y * a1.x);
}

void lineIntersection(const Vector2& a1, const Vector2& a2, const Vector2& b1, const Vector2& b2, Vector2& out) {
  const Float c1 = a1.x * a2.y - a2.x * a1.y;
  const Float c2 = b1.x * b2.y - b2.x * b1.y;
  const Float den = (b1.y - b2.y) * (a1.x - a2.x) - (b1.x - b2.x) * (a1.y - a2.y);
  // Crossing diagonals (0,0)-(2,2) and (0,2)-(2,0) give c1 = 0, c2 = -4 and den = -8, so the
  // result is (1, 1).
  out.x = ((b1.x - b2.x) * c1 - (a1.x - a2.x) * c2) / den;
  out.y = ((b1.y - b2.y) * c1 - (a1.y - a2.y) * c2) / den;
}
