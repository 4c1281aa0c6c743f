#include "system/geometry.h"

#include <cmath>
#include <limits>

namespace {

constexpr Float kOneDegree = 0.017453292519943295f;
constexpr Float kTwoPi = 6.283185307179586f;

}  // namespace

Float wrapAngle(Float a, Float period) {
  // Within half a period of zero the quotient's floor is known to be 0 or -1,
  // so the same result comes without the division, which the turning loops
  // below repeat for every pass. Zeros (whose sign the long way sets) and
  // very small negative angles (whose quotient may round to zero) take the
  // long way.
  const Float half = period / 2.0f;
  if (period > 0.0f && period <= std::numeric_limits<Float>::max()) {
    if (a > 0.0f && a <= half) return a;
    if (a < 0.0f && a >= -half && a <= -period * 1e-6f) {
      const Float r = a + period;
      return r > half ? r - period : r;
    }
  }
  const Float r = a - period * std::floor(a / period);
  return r > period / 2.0f ? r - period : r;
}

Bool turnAngleTowards(Float step, Float target, Float tolerance, Float limit, Float& angle) {
  if (!(limit > 0.0f)) return false;
  Float sum = 0.0f;
  do {
    const Float d = wrapAngle(target - angle, kTwoPi);
    if (std::fabs(d) > kOneDegree) angle += d >= 0.0f ? step : -step;
    if (tolerance > std::fabs(d)) return true;
    sum += tolerance;
    // A tolerance that adds nothing would never reach the limit.
  } while (tolerance > 0.0f && sum < limit);
  return false;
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
  out.x = ((b1.x - b2.x) * c1 - (a1.x - a2.x) * c2) / den;
  out.y = ((b1.y - b2.y) * c1 - (a1.y - a2.y) * c2) / den;
}
