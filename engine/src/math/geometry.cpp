/*
 * Provides plane geometry helpers: signed triangle area, segment–segment and segment–circle
 * intersection, and uniform cubic B-spline evaluation. The segment test uses triangleArea2 signs
 * to reject pairs before it solves the line equations.
 */
#include "math/geometry.h"

#include <cmath>

#include "math/fastmath.h"
#include "math/mathutil.h"

// Returns twice the signed area of abc, which is the cross product of b - a and c - a. It is
// positive for counter-clockwise order: (0,0), (1,0), (0,1) gives 1.
Float triangleArea2(const Vector2& a, const Vector2& b, const Vector2& c) {
  return a.x * b.y + b.x * c.y + c.x * a.y - c.x * b.y - b.x * a.y - a.x * c.y;
}

Bool segmentIntersection(const Vector2& a1, const Vector2& a2, const Vector2& b1, const Vector2& b2,
                         Vector2& out) {
  const Float s1 = signFloat(triangleArea2(a1, a2, b1));
  const Float s2 = signFloat(triangleArea2(a1, a2, b2));
  // Equal signs mean b1 and b2 lie on the same side of line a, or both lie on it. A touching
  // endpoint, with sign 0, still passes.
  if (s1 == s2) return false;
  const Float s3 = signFloat(triangleArea2(b1, b2, a1));
  const Float s4 = signFloat(triangleArea2(b1, b2, a2));
  if (s3 == s4) return false;

  const Float p = a1.y - a2.y;
  const Float q = a2.x - a1.x;
  const Float r = b1.y - b2.y;
  const Float u = b2.x - b1.x;
  // Each line is written as p x + q y = c, and Cramer's rule gives the crossing. A det near zero
  // means near-parallel lines.
  const Float det = p * u - r * q;
  if (std::fabs(det) < 0.00001f) return false;
  const Float c1 = p * a1.x + q * a1.y;
  const Float c2 = r * b1.x + u * b1.y;
  out = Vector2((u * c1 - q * c2) / det, (p * c2 - r * c1) / det);
  return true;
}

Bool segmentCircleIntersection(const Vector2& centre, Float radius, const Vector2& from, const Vector2& to,
                               Vector2& out) {
  const Float length = (from - to).getLength();
  // Rejects a zero length and NaN, either of which would leave d undefined.
  if (!(length > 0.0f)) return false;
  const Vector2 d((to.x - from.x) / length, (to.y - from.y) / length);
  const Vector2 e = from - centre;
  const Float b = 2.0f * (e.x * d.x + e.y * d.y);
  const Float c = e.x * e.x + e.y * e.y - radius * radius;
  const Float disc = b * b - 4.0f * c;
  if (disc < 0.0f) return false;

  // s stands for the square root of disc, and t1 and t2 are the distances along d to the two
  // crossings.
  const Float s = disc * fastInvSqrt2(disc);
  const Float t1 = (s - b) / 2.0f;
  const Float t2 = (-b - s) / 2.0f;
  const Bool k1 = t1 >= 0.0f && t1 <= length;
  const Bool k2 = t2 >= 0.0f && t2 <= length;
  if (!k1 && !k2) return false;
  // When both crossings lie inside the segment, the chord midpoint is returned. Centre (0,0),
  // radius 1, from (-2,0) to (2,0) gives t1 3 and t2 1, so t is 2 and out is (0,0).
  const Float t = (k1 && k2) ? (t1 + t2) / 2.0f : (k1 ? t1 : t2);
  out = from + d.scaledBy(t);
  return true;
}

Vector2& bSplinePoint(Vector2& out, const Vector2& p0, const Vector2& p1, const Vector2& p2, const Vector2& p3,
                      Float t) {
  const Float t2 = t * t;
  const Float t3 = t * t2;
  // The four weights sum to 6 for every t. At t 0 they are 1, 4, 1, 0, so the curve starts at (p0
  // + 4 p1 + p2) / 6.
  const Float w0 = 3.0f * t2 - t3 - 3.0f * t + 1.0f;
  const Float w1 = 3.0f * t3 - 6.0f * t2 + 4.0f;
  const Float w2 = -3.0f * t3 + 3.0f * t2 + 3.0f * t + 1.0f;
  const Float w3 = t3;
  out.x = (w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x) / 6.0f;
  out.y = (w0 * p0.y + w1 * p1.y + w2 * p2.y + w3 * p3.y) / 6.0f;
  return out;
}

// points must hold at least four entries.
Vector2& bSplinePoint(Vector2& out, const Vector2* points, Float t) {
  return bSplinePoint(out, points[0], points[1], points[2], points[3], t);
}
