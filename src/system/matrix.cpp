/*
 * Builds a 3x4 block of rotation plus translation. Each constructor first resets to identity and
 * then fills only the rotation or translation terms it needs.
 */
#include "system/matrix.h"

#include <cmath>

cMatrix::cMatrix() { reset(); }

cMatrix::cMatrix(Float angle) {
  reset();
  // A plain turn in the screen plane: only the upper-left 2x2 terms change, and the third row and
  // the translation stay as reset left them.
  const Float c = std::cos(angle), s = std::sin(angle);
  m_transform[0][0] = c;
  m_transform[0][1] = -s;
  m_transform[1][0] = s;
  m_transform[1][1] = c;
}

cMatrix::cMatrix(Float x, Float y, Float z, Float angle) : m_axis{x, y, z} {
  reset();
  setTranslation(x, y, z);
  setAngle(angle);
}

void cMatrix::setAngle(Float angle) {
  const Float x = m_axis[0], y = m_axis[1], z = m_axis[2];
  const Float c = std::cos(angle), s = std::sin(angle), e = 1.0f - c;
  // Axis-angle rotation, where e is 1 - cos. With angle 0 it gives identity (c = 1, s = 0, e = 0)
  // for any axis.
  const Float r[3][3] = {{c + x * x * e, x * y * e - z * s, x * z * e + y * s},
                         {x * y * e + z * s, c + y * y * e, y * z * e - x * s},
                         {x * z * e - y * s, y * z * e + x * s, c + z * z * e}};
  for (Int i = 0; i < 3; ++i)
    for (Int j = 0; j < 3; ++j) m_transform[i][j] = r[i][j];
}

void cMatrix::setAngleZ(Float angle) {
  const Float c = std::cos(angle), s = std::sin(angle), z = m_axis[2];
  m_transform[0][0] = c;
  // The sign follows the axis's z. With the default z = -1, m01 becomes -s and m10 becomes s, as
  // in the single-angle constructor.
  m_transform[0][1] = z * s;
  m_transform[1][0] = -z * s;
  m_transform[1][1] = c;
}

void cMatrix::setTranslation(Float x, Float y, Float z) {
  m_transform[0][3] = x;
  m_transform[1][3] = y;
  m_transform[2][3] = z;
}

void cMatrix::reset() {
  for (Int i = 0; i < 3; ++i)
    for (Int j = 0; j < 4; ++j) m_transform[i][j] = i == j ? 1.0f : 0.0f;
}
