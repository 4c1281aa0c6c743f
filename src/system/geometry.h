#pragma once
// Angle and line helpers shared by the battlefield and the effects.
#include <cmath>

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

// a brought into (-period/2, period/2]. A period of 0 gives no number.
Float wrapAngle(Float a, Float period);

// Turns angle toward target by step per pass (no turn within one degree),
// for passes while the summed tolerance stays below limit (one pass when the
// tolerance is 0 or less). True as soon as a pass starts within the
// tolerance; false, angle untouched, when limit is not above 0.
Bool turnAngleTowards(Float step, Float target, Float tolerance, Float limit, Float& angle);

// Whether segment a1-a2 crosses segment b1-b2.
Bool segmentsIntersect(const Vector2& a1, const Vector2& a2, const Vector2& b1, const Vector2& b2);

// Where the infinite lines through a1-a2 and b1-b2 meet; parallel lines give
// no number.
void lineIntersection(const Vector2& a1, const Vector2& a2, const Vector2& b1, const Vector2& b2, Vector2& out);
