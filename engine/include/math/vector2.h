#pragma once
// A point, direction, size or scale in the plane; y grows downwards on screen.
#include <cmath>

#include "core/types.h"
#include "math/point.h"

class Matrix3;

class Vector2 {
 public:
  Float x = 0.0f;
  Float y = 0.0f;

  Vector2() = default;
  Vector2(Float px, Float py) : x(px), y(py) {}

  Vector2& fromPoint(const Point& p);

  Vector2 operator+(const Vector2& o) const { return Vector2(x + o.x, y + o.y); }
  Vector2 operator-(const Vector2& o) const { return Vector2(x - o.x, y - o.y); }
  Vector2 operator-() const { return Vector2(-x, -y); }
  Vector2 operator+=(const Vector2& o);
  Vector2 operator-=(const Vector2& o);
  Vector2 scaledBy(Float s) const { return Vector2(x * s, y * s); }
  Bool operator==(const Vector2& o) const { return x == o.x && y == o.y; }
  Bool operator!=(const Vector2& o) const { return x != o.x || y != o.y; }

  Float dot(const Vector2& o) const { return x * o.x + y * o.y; }
  Float getLength() const { return std::sqrt(x * x + y * y); }
  // A zero vector stays zero.
  void normalize();
  void setLength(Float length);
  // Without `other`: the direction from the positive x axis, in (-pi, pi].
  // With `other`: the unsigned angle between both directions, in [0, pi].
  Float getAngle(const Vector2* other = nullptr) const;

  // Points as row vectors (x, y, 1) times the matrix.
  Vector2 operator*(const Matrix3& m) const;
  Vector2& operator*=(const Matrix3& m);
  // Counter-clockwise on screen (y downwards): (1, 0) by 90 gives (0, -1).
  Vector2& rotate(Float degrees);
};
