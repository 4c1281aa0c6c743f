#pragma once
// A 4 x 4 matrix in the graphics device's layout: row by row, points are row
// vectors (x, y, z, 1) times the matrix, row 3 holds the translation, and
// A x B applies A first. Rotation angles are in radians.
#include "core/types.h"
#include "math/vector2.h"
#include "math/vector3.h"

class Matrix4 {
 public:
  // Row i holds m[4i] .. m[4i + 3].
  Float m[16];

  // The identity.
  Matrix4();
  Matrix4(const Matrix4& o) = default;
  Matrix4& operator=(const Matrix4& o) = default;

  Matrix4& fromElements(Float m0, Float m1, Float m2, Float m3, Float m4, Float m5, Float m6, Float m7, Float m8,
                        Float m9, Float m10, Float m11, Float m12, Float m13, Float m14, Float m15);
  // Rows (a, 0), (b, 0), (c, 0), (0, 0, 0, 1).
  Matrix4& fromRows(const Vector3& a, const Vector3& b, const Vector3& c);
  // Rows (x, 0), (y, 0), (z, 0), (position, 1).
  Matrix4& fromAxes(const Vector3& x, const Vector3& y, const Vector3& z, const Vector3& position);
  Matrix4& makeIdentity();
  Matrix4& makeUniformScaling(Float s);
  Matrix4& makeScaling(const Vector3& s);
  Matrix4& makeTranslation(const Vector3& t);
  Matrix4& makeTranslationXY(const Vector2& t);
  Matrix4& setTranslation(const Vector3& t);
  // About the axis (expected of unit length); about z by pi/2 the x axis
  // turns into the y axis.
  Matrix4& makeRotation(const Vector3& axis, Float radians);
  // Rows right, up and forward: the z axis turns to the direction and the y
  // axis as close to up as possible.
  Matrix4& makeOrientation(Vector3 direction, Vector3 up);

  Float* getRow(Int i) { return m + 4 * i; }
  const Float* getRow(Int i) const { return m + 4 * i; }

  Matrix4 operator+(const Matrix4& o) const;
  Matrix4 operator-(const Matrix4& o) const;
  Matrix4& operator+=(const Matrix4& o);
  Matrix4& operator-=(const Matrix4& o);
  Matrix4 scaled(Float s) const;
  Matrix4& scaleBy(Float s);
  // Every element times the Float reciprocal of s.
  Matrix4 divided(Float s) const;
  Matrix4& divideBy(Float s);

  // out = this x o; out may be either operand.
  Matrix4& multiply(Matrix4& out, const Matrix4& o) const;
  Matrix4 operator*(const Matrix4& o) const;
  Matrix4& operator*=(const Matrix4& o);
  Bool operator==(const Matrix4& o) const;
  Bool operator!=(const Matrix4& o) const { return !(*this == o); }

  // Of the upper-left 3 x 3.
  Float getDeterminant3() const;
  // Affine inverses: the fourth column is taken as (0, 0, 0, 1). A singular
  // matrix gives non-finite values.
  Matrix4& invert();
  Matrix4& setInverse(const Matrix4& o);
  Matrix4 inverse() const;

  // The lengths of rows 0..2.
  Vector3 getScale() const;
  // Gives rows 0..2 those lengths; a zero row stays zero.
  Matrix4& setScale(const Vector3& s);
};
