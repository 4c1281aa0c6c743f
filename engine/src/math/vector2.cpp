/*
 * Provides two-component float vector operations: conversion from integer points, length changes,
 * angles and rotation. Matrix products go through Matrix3::transform.
 */
#include "math/vector2.h"

#include <algorithm>
#include <cmath>

#include "math/matrix3.h"
#include "math/mathutil.h"

Vector2& Vector2::fromPoint(const Point& p) {
  x = static_cast<Float>(p.x);
  y = static_cast<Float>(p.y);
  return *this;
}

Vector2 Vector2::operator+=(const Vector2& o) {
  x += o.x;
  y += o.y;
  return *this;
}

Vector2 Vector2::operator-=(const Vector2& o) {
  x -= o.x;
  y -= o.y;
  return *this;
}

void Vector2::normalize() {
  // A zero vector has no direction, so it is left unchanged.
  if (x == 0.0f && y == 0.0f) return;
  const Float inverse = 1.0f / std::sqrt(x * x + y * y);
  x *= inverse;
  y *= inverse;
}

void Vector2::setLength(Float length) {
  if (x == 0.0f && y == 0.0f) return;
  const Float factor = length / std::sqrt(x * x + y * y);
  x *= factor;
  y *= factor;
}

Float Vector2::getAngle(const Vector2* other) const {
  // Without another vector, the angle is absolute, measured from the x axis.
  if (!other) return mathAtan2(y, x);
  Vector2 a = *this;
  Vector2 b = *other;
  a.normalize();
  b.normalize();
  // Rounding can carry the product of parallel directions just past 1.
  const Float cosine = std::clamp(a.dot(b), -1.0f, 1.0f);
  // acos gives the unsigned angle between the two directions, from 0 to pi. A zero vector stays
  // zero after normalize, so it gives pi/2.
  return static_cast<Float>(std::acos(static_cast<Double>(cosine)));
}

Vector2 Vector2::operator*(const Matrix3& m) const {
  Vector2 out;
  return m.transform(out, *this);
}

Vector2& Vector2::operator*=(const Matrix3& m) {
  // The copy keeps the input intact while transform writes into this same vector.
  const Vector2 source = *this;
  m.transform(*this, source);
  return *this;
}

Vector2& Vector2::rotate(Float degrees) {
  Matrix3 rotation;
  rotation.makeRotation(degrees);
  return *this *= rotation;
}
