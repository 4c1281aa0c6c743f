#pragma once
// A vector in space; transformed as a row vector (x, y, z, 1) times a Matrix4.
#include "core/types.h"

class Matrix4;

class Vector3 {
 public:
  Float x = 0.0f;
  Float y = 0.0f;
  Float z = 0.0f;

  Vector3() = default;
  Vector3(Float px, Float py, Float pz) : x(px), y(py), z(pz) {}

  Vector3 cross(const Vector3& o) const;
  Vector3 operator+(const Vector3& o) const { return Vector3(x + o.x, y + o.y, z + o.z); }
  Vector3 operator-(const Vector3& o) const { return Vector3(x - o.x, y - o.y, z - o.z); }
  Vector3 scaledBy(Float s) const { return Vector3(x * s, y * s, z * s); }
  Float dot(const Vector3& o) const { return x * o.x + y * o.y + z * o.z; }
  Bool operator==(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }
  Bool operator!=(const Vector3& o) const { return !(*this == o); }

  // The point transformed with translation; no division by w.
  Vector3 operator*(const Matrix4& m) const;
  Vector3 transformCoord(const Matrix4& m) const { return *this * m; }
  Vector3& operator*=(const Matrix4& m);
  // A direction: the upper-left 3 x 3 only.
  Vector3& transformNormal(const Matrix4& m);

  // A zero vector stays zero.
  void normalize();
  Float getLength() const;
  void setLength(Float length);
  void shorten(Float amount);

  // This vector read as (azimuth, radius, elevation), in radians.
  Vector3 fromSpherical() const;
  // (azimuth in [0, 2 pi), radius, elevation).
  Vector3 toSpherical() const;
};
