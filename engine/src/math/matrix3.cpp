/*
 * Holds a 3 x 3 matrix for 2D affine transforms, stored as nine floats in row order with points
 * treated as row vectors. The translation sits in m[6] and m[7], and transform computes v times
 * the matrix. The default is identity, and the make functions overwrite every element.
 */
#include "math/matrix3.h"

#include "math/mathutil.h"

Matrix3::Matrix3() : m{1, 0, 0, 0, 1, 0, 0, 0, 1} {}

Matrix3& Matrix3::fromRows(const Vector2& a, const Vector2& b, const Vector2& c) {
  const Float e[9] = {a.x, a.y, 0, b.x, b.y, 0, c.x, c.y, 1};
  for (Int i = 0; i < 9; ++i) m[i] = e[i];
  return *this;
}

// Converts degrees to radians. The whole matrix is overwritten, so any earlier translation is
// dropped.
Matrix3& Matrix3::makeRotation(Float degrees) {
  const Float c = mathCos(degrees * mathDegToRad);
  const Float s = mathSin(degrees * mathDegToRad);
  const Float e[9] = {c, -s, 0, s, c, 0, 0, 0, 1};
  for (Int i = 0; i < 9; ++i) m[i] = e[i];
  return *this;
}

Matrix3& Matrix3::makeTranslation(const Vector2& t) {
  *this = Matrix3();
  m[6] = t.x;
  m[7] = t.y;
  return *this;
}

Matrix3& Matrix3::makeScaling(const Vector2& s) {
  *this = Matrix3();
  m[0] = s.x;
  m[4] = s.y;
  return *this;
}

// Computes the cofactor inverse over all nine elements. o must have a nonzero determinant.
Matrix3& Matrix3::setInverse(const Matrix3& o) {
  const Float* a = o.m;
  const Float det = a[0] * (a[4] * a[8] - a[5] * a[7]) - a[1] * (a[3] * a[8] - a[5] * a[6]) +
                    a[2] * (a[3] * a[7] - a[4] * a[6]);
  const Float f = 1.0f / det;
  const Float e[9] = {
      f * (a[4] * a[8] - a[5] * a[7]),  -f * (a[1] * a[8] - a[2] * a[7]), f * (a[1] * a[5] - a[2] * a[4]),
      -f * (a[3] * a[8] - a[5] * a[6]), f * (a[0] * a[8] - a[2] * a[6]),  -f * (a[0] * a[5] - a[2] * a[3]),
      f * (a[3] * a[7] - a[4] * a[6]),  -f * (a[0] * a[7] - a[1] * a[6]), f * (a[0] * a[4] - a[1] * a[3]),
  };
  for (Int i = 0; i < 9; ++i) m[i] = e[i];
  return *this;
}

Matrix3& Matrix3::invert() {
  const Matrix3 source = *this;
  return setInverse(source);
}

Vector2& Matrix3::transform(Vector2& out, const Vector2& v) const {
  // Copies v first so that out may be the same vector. Otherwise out.x would be overwritten before
  // out.y reads it.
  const Vector2 source = v;
  out.x = source.x * m[0] + source.y * m[3] + m[6];
  out.y = source.x * m[1] + source.y * m[4] + m[7];
  return out;
}
