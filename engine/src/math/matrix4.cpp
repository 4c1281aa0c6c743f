/*
 * Holds a 4 x 4 float matrix for 3D transforms, laid out as four rows for row vectors: the x, y
 * and z axes are rows 0 to 2, and the translation is row 3, in elements 12 to 14. Most builders
 * end in fromAxes, which writes all 16 elements, so they keep no earlier state. Inversion and
 * getScale work on the upper-left 3 x 3 and treat the matrix as affine. The value-returning
 * arithmetic operators copy and then apply their compound forms.
 */
#include "math/matrix4.h"

#include <cmath>

#include "math/mathutil.h"

namespace {

// Reads the first three elements of row i and drops the fourth.
Vector3 rowOf(const Matrix4& matrix, Int i) {
  const Float* r = matrix.getRow(i);
  return Vector3(r[0], r[1], r[2]);
}

// Writes a full row with w as the fourth element: 0 for an axis, 1 for the position.
void setRow(Matrix4& matrix, Int i, const Vector3& v, Float w) {
  Float* r = matrix.getRow(i);
  r[0] = v.x;
  r[1] = v.y;
  r[2] = v.z;
  r[3] = w;
}

}  // namespace

Matrix4::Matrix4() { makeIdentity(); }

Matrix4& Matrix4::fromElements(Float m0, Float m1, Float m2, Float m3, Float m4, Float m5, Float m6, Float m7,
                               Float m8, Float m9, Float m10, Float m11, Float m12, Float m13, Float m14,
                               Float m15) {
  const Float e[16] = {m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15};
  for (Int i = 0; i < 16; ++i) m[i] = e[i];
  return *this;
}

// Sets the three axes and a zero translation row.
Matrix4& Matrix4::fromRows(const Vector3& a, const Vector3& b, const Vector3& c) {
  return fromAxes(a, b, c, Vector3());
}

Matrix4& Matrix4::fromAxes(const Vector3& x, const Vector3& y, const Vector3& z, const Vector3& position) {
  setRow(*this, 0, x, 0.0f);
  setRow(*this, 1, y, 0.0f);
  setRow(*this, 2, z, 0.0f);
  setRow(*this, 3, position, 1.0f);
  return *this;
}

Matrix4& Matrix4::makeIdentity() { return makeUniformScaling(1.0f); }

Matrix4& Matrix4::makeUniformScaling(Float s) { return makeScaling(Vector3(s, s, s)); }

// Builds a diagonal scaling. Row 3 becomes (0,0,0,1).
Matrix4& Matrix4::makeScaling(const Vector3& s) {
  return fromAxes(Vector3(s.x, 0, 0), Vector3(0, s.y, 0), Vector3(0, 0, s.z), Vector3());
}

// Resetting to identity first clears any rotation or scale, so only the translation remains.
Matrix4& Matrix4::makeTranslation(const Vector3& t) {
  makeIdentity();
  return setTranslation(t);
}

Matrix4& Matrix4::makeTranslationXY(const Vector2& t) { return makeTranslation(Vector3(t.x, t.y, 0.0f)); }

// Changes only the three translation elements and leaves the rest as they are.
Matrix4& Matrix4::setTranslation(const Vector3& t) {
  m[12] = t.x;
  m[13] = t.y;
  m[14] = t.z;
  return *this;
}

// Through the unit quaternion of the opposite angle, which gives the
// rotation of row vectors.
Matrix4& Matrix4::makeRotation(const Vector3& axis, Float radians) {
  const Float h = radians * -0.5f;
  const Float s = mathSin(h);
  Float qx = axis.x * s;
  Float qy = axis.y * s;
  Float qz = axis.z * s;
  Float qw = mathCos(h);
  // Dividing by the norm keeps the result a pure rotation even when axis is not exactly unit
  // length.
  const Float n = 1.0f / std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
  qx *= n;
  qy *= n;
  qz *= n;
  qw *= n;
  const Float xx = qx * qx, xy = qx * qy, xz = qx * qz, xw = qx * qw;
  const Float yy = qy * qy, yz = qy * qz, yw = qy * qw;
  const Float zz = qz * qz, zw = qz * qw;
  return fromElements(1 - 2 * (yy + zz), 2 * (xy - zw), 2 * (xz + yw), 0,  //
                      2 * (xy + zw), 1 - 2 * (xx + zz), 2 * (yz - xw), 0,  //
                      2 * (xz - yw), 2 * (yz + xw), 1 - 2 * (xx + yy), 0,  //
                      0, 0, 0, 1);
}

// up need not be perpendicular to direction. right comes from up × direction, and the up row is
// rebuilt from direction × right. up must not be parallel to direction.
Matrix4& Matrix4::makeOrientation(Vector3 direction, Vector3 up) {
  direction.normalize();
  Vector3 right = up.cross(direction);
  right.normalize();
  Vector3 true_up = direction.cross(right);
  true_up.normalize();
  return fromRows(right, true_up, direction);
}

Matrix4 Matrix4::operator+(const Matrix4& o) const {
  Matrix4 out = *this;
  return out += o;
}

Matrix4 Matrix4::operator-(const Matrix4& o) const {
  Matrix4 out = *this;
  return out -= o;
}

Matrix4& Matrix4::operator+=(const Matrix4& o) {
  for (Int i = 0; i < 16; ++i) m[i] += o.m[i];
  return *this;
}

Matrix4& Matrix4::operator-=(const Matrix4& o) {
  for (Int i = 0; i < 16; ++i) m[i] -= o.m[i];
  return *this;
}

Matrix4 Matrix4::scaled(Float s) const {
  Matrix4 out = *this;
  return out.scaleBy(s);
}

Matrix4& Matrix4::scaleBy(Float s) {
  for (Float& e : m) e *= s;
  return *this;
}

Matrix4 Matrix4::divided(Float s) const {
  Matrix4 out = *this;
  return out.divideBy(s);
}

// Multiplies by the reciprocal of s.
Matrix4& Matrix4::divideBy(Float s) { return scaleBy(1.0f / s); }

// Sums row i of this times column j of o into a temporary, so out may be this or o. For row
// vectors, a * b applies a first and then b.
Matrix4& Matrix4::multiply(Matrix4& out, const Matrix4& o) const {
  Matrix4 product;
  for (Int i = 0; i < 4; ++i) {
    for (Int j = 0; j < 4; ++j) {
      Float sum = 0.0f;
      for (Int k = 0; k < 4; ++k) sum += m[4 * i + k] * o.m[4 * k + j];
      product.m[4 * i + j] = sum;
    }
  }
  out = product;
  return out;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
  Matrix4 out;
  return multiply(out, o);
}

// Multiplies on the right, so this becomes this * o.
Matrix4& Matrix4::operator*=(const Matrix4& o) { return multiply(*this, o); }

// Compares elements exactly, with no tolerance.
Bool Matrix4::operator==(const Matrix4& o) const {
  for (Int i = 0; i < 16; ++i) {
    if (m[i] != o.m[i]) return false;
  }
  return true;
}

// Gives the determinant of the upper-left 3 x 3 only.
Float Matrix4::getDeterminant3() const {
  return m[0] * (m[5] * m[10] - m[6] * m[9]) - m[1] * (m[4] * m[10] - m[6] * m[8]) +
         m[2] * (m[4] * m[9] - m[5] * m[8]);
}

Matrix4& Matrix4::invert() {
  const Matrix4 source = *this;
  return setInverse(source);
}

Matrix4& Matrix4::setInverse(const Matrix4& o) {
  const Float* a = o.m;
  // Assumes an affine matrix. Elements 3, 7, 11 and 15 are never read, and fromAxes rebuilds the
  // last column as (0,0,0,1). The 3 x 3 part must have a nonzero determinant.
  const Float f = 1.0f / o.getDeterminant3();
  // The cofactor inverse of the upper-left 3 x 3, then the translation
  // moved back through it.
  const Float r[9] = {
      f * (a[5] * a[10] - a[6] * a[9]),  -f * (a[1] * a[10] - a[2] * a[9]), f * (a[1] * a[6] - a[2] * a[5]),
      -f * (a[4] * a[10] - a[6] * a[8]), f * (a[0] * a[10] - a[2] * a[8]),  -f * (a[0] * a[6] - a[2] * a[4]),
      f * (a[4] * a[9] - a[5] * a[8]),   -f * (a[0] * a[9] - a[1] * a[8]),  f * (a[0] * a[5] - a[1] * a[4]),
  };
  // The new translation is -t times the inverted 3 x 3, so a pure translation by (5,0,0) inverts
  // to a translation by (-5,0,0).
  const Float tx = a[12], ty = a[13], tz = a[14];
  return fromAxes(Vector3(r[0], r[1], r[2]), Vector3(r[3], r[4], r[5]), Vector3(r[6], r[7], r[8]),
                  Vector3(-(tx * r[0] + ty * r[3] + tz * r[6]), -(tx * r[1] + ty * r[4] + tz * r[7]),
                          -(tx * r[2] + ty * r[5] + tz * r[8])));
}

Matrix4 Matrix4::inverse() const {
  Matrix4 out;
  return out.setInverse(*this);
}

// Returns the lengths of the three axis rows, which equal the scale factors when the axes are
// scaled rotations.
Vector3 Matrix4::getScale() const {
  return Vector3(rowOf(*this, 0).getLength(), rowOf(*this, 1).getLength(), rowOf(*this, 2).getLength());
}

// Gives each axis row the requested length while keeping its direction. The translation row is
// untouched.
Matrix4& Matrix4::setScale(const Vector3& s) {
  const Float lengths[3] = {s.x, s.y, s.z};
  for (Int i = 0; i < 3; ++i) {
    Vector3 row = rowOf(*this, i);
    row.setLength(lengths[i]);
    Float* r = getRow(i);
    r[0] = row.x;
    r[1] = row.y;
    r[2] = row.z;
  }
  return *this;
}
