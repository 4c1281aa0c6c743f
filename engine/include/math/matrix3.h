#pragma once
// A 3 x 3 transform of the plane. Points are row vectors (x, y, 1) times the
// matrix; m6, m7 hold the translation. Angles are in degrees.
#include "core/types.h"
#include "math/vector2.h"

class Matrix3 {
 public:
  // Row by row: m[0] m[1] m[2] / m[3] m[4] m[5] / m[6] m[7] m[8].
  Float m[9];

  // The identity.
  Matrix3();

  // Rows (a, 0), (b, 0), (c, 1).
  Matrix3& fromRows(const Vector2& a, const Vector2& b, const Vector2& c);
  Matrix3& makeRotation(Float degrees);
  Matrix3& makeTranslation(const Vector2& t);
  Matrix3& makeScaling(const Vector2& s);
  // The full inverse by cofactors; a singular source gives non-finite values.
  Matrix3& setInverse(const Matrix3& o);
  Matrix3& invert();

  Vector2& transform(Vector2& out, const Vector2& v) const;
};
