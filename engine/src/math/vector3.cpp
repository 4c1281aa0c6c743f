/*
 * Provides three-component float vector operations: the cross product, row-vector products with a
 * Matrix4, length changes through fastSqrt and fastInvSqrt, and conversion to and from spherical
 * form. The spherical form keeps azimuth in x, radius in y and elevation in z.
 */
#include "math/vector3.h"

#include <cmath>

#include "math/fastmath.h"
#include "math/mathutil.h"
#include "math/matrix4.h"

namespace {

// Sets components below 0.00001 to exactly zero, so rounding in sine and cosine leaves clean
// zeros.
Float dropTiny(Float v) { return std::fabs(v) < 0.00001f ? 0.0f : v; }

}  // namespace

Vector3 Vector3::cross(const Vector3& o) const {
  return Vector3(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x);
}

Vector3 Vector3::operator*(const Matrix4& m) const {
  const Float* e = m.m;
  // The vector acts as a row with w equal to 1: e[12] to e[14] add the translation.
  return Vector3(x * e[0] + y * e[4] + z * e[8] + e[12], x * e[1] + y * e[5] + z * e[9] + e[13],
                 x * e[2] + y * e[6] + z * e[10] + e[14]);
}

Vector3& Vector3::operator*=(const Matrix4& m) {
  *this = *this * m;
  return *this;
}

Vector3& Vector3::transformNormal(const Matrix4& m) {
  const Float* e = m.m;
  *this = Vector3(x * e[0] + y * e[4] + z * e[8], x * e[1] + y * e[5] + z * e[9], x * e[2] + y * e[6] + z * e[10]);
  return *this;
}

// fastInvSqrt(0) is large but finite, so a zero vector stays zero.
void Vector3::normalize() {
  const Float f = fastInvSqrt(x * x + y * y + z * z);
  x *= f;
  y *= f;
  z *= f;
}

Float Vector3::getLength() const { return fastSqrt(x * x + y * y + z * z); }

void Vector3::setLength(Float length) {
  if (x == 0.0f && y == 0.0f && z == 0.0f) return;
  const Float f = length / fastSqrt(x * x + y * y + z * z);
  x *= f;
  y *= f;
  z *= f;
}

void Vector3::shorten(Float amount) {
  if (x == 0.0f && y == 0.0f && z == 0.0f) return;
  const Float length = fastSqrt(x * x + y * y + z * z);
  // An amount larger than the length gives the zero vector, never a reversed one.
  if (length - amount < 0.0f) {
    *this = Vector3();
    return;
  }
  const Float f = (length - amount) / length;
  x *= f;
  y *= f;
  z *= f;
}

Vector3 Vector3::fromSpherical() const {
  const Float azimuth = x;
  const Float radius = y;
  const Float elevation = z;
  const Float flat = radius * mathCos(elevation);
  return Vector3(dropTiny(flat * mathCos(azimuth)), dropTiny(radius * mathSin(elevation)),
                 dropTiny(flat * mathSin(azimuth)));
}

Vector3 Vector3::toSpherical() const {
  const Float radius = fastSqrt(x * x + y * y + z * z);
  if (radius == 0.0f) return Vector3();
  const Float elevation = safeAsin(y / radius);
  // A point on the y axis has no direction in the plane: azimuth 0.
  Float azimuth = 0.0f;
  if (x != 0.0f || z != 0.0f) azimuth = safeAcos(x / fastSqrt(z * z + x * x));
  // acos only covers 0 to pi, so for z at or below 0 the angle is mirrored. For example, (0, 0,
  // -1) gives pi/2, which becomes 3pi/2, and fromSpherical maps that back to (0, 0, -1).
  if (z <= 0.0f) {
    azimuth = mathTwoPi - azimuth;
    if (azimuth == mathTwoPi) azimuth = 0.0f;
  }
  return Vector3(azimuth, radius, elevation);
}
