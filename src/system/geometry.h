#pragma once
// Angle and line helpers shared by the battlefield and the effects.
#include <cmath>
#include <limits>

#include "core/types.h"
#include "math/vector2.h"

// A heading with its cosine and sine, worked out once for everything that
// turns with it (a unit's cannons, parts and smokes, a gun's muzzle).
struct Turn {
  explicit Turn(Float heading) : angle(heading), c(std::cos(heading)), s(std::sin(heading)) {}
  // To another heading; the cosine and sine are found again only when it
  // differs (in the sign of a zero too), as it mostly does not from one
  // step to the next.
  void turnTo(Float heading) {
    if (heading == angle && std::signbit(heading) == std::signbit(angle)) return;
    *this = Turn(heading);
  }
  // The point at the offset from the origin, the offset turned by the heading.
  Vector2 apply(const Vector2& origin, const Vector2& offset) const {
    return Vector2(origin.x + c * offset.x - s * offset.y, origin.y + s * offset.x + c * offset.y);
  }

  Float angle, c, s;
};

// a brought into (-period/2, period/2] the long way, by the quotient's
// floor. A period of 0 gives no number.
Float wrapAngleByDivision(Float a, Float period);

// The same to the bit. Within half a period of zero the quotient's floor is
// known to be 0 or -1, so the result comes without the division, which the
// turning loops below repeat for every pass; a zero comes out as the long
// way makes it, +0. Very small negative angles (whose quotient may round to
// zero) take the long way. Inline, as it is mostly a comparison or two.
inline Float wrapAngle(Float a, Float period) {
  const Float half = period / 2.0f;
  if (period > 0.0f && period <= std::numeric_limits<Float>::max()) {
    if (a > 0.0f && a <= half) return a;
    if (a == 0.0f) return 0.0f;
    if (a < 0.0f && a >= -half && a <= -period * 1e-6f) {
      const Float r = a + period;
      return r > half ? r - period : r;
    }
  }
  return wrapAngleByDivision(a, period);
}

// Turns angle toward target by step per pass (no turn within one degree),
// for passes while the summed tolerance stays below limit (one pass when the
// tolerance is 0 or less). True as soon as a pass starts within the
// tolerance; false, angle untouched, when limit is not above 0. Inline: the
// guns and cannons turn every step, and mostly stop at the first pass.
inline Bool turnAngleTowards(Float step, Float target, Float tolerance, Float limit, Float& angle) {
  constexpr Float kOneDegree = 0.017453292519943295f;
  constexpr Float kTwoPi = 6.283185307179586f;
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

// Whether segment a1-a2 crosses segment b1-b2.
Bool segmentsIntersect(const Vector2& a1, const Vector2& a2, const Vector2& b1, const Vector2& b2);

// Where the infinite lines through a1-a2 and b1-b2 meet; parallel lines give
// no number.
void lineIntersection(const Vector2& a1, const Vector2& a2, const Vector2& b1, const Vector2& b2, Vector2& out);
