#pragma once
// A rotation about an axis plus a translation, as turning objects and
// particle emitters carry it. The twelve values, row after row (three
// rotation values and the translation per row), are what an emitter takes
// as its transform.
#include "core/types.h"

class cMatrix {
 public:
  // Axis (0, 0, -1), no rotation, no translation.
  cMatrix();
  // The default axis turned by angle radians in the screen plane.
  explicit cMatrix(Float angle);
  // Axis and translation (x, y, z), turned by angle about that axis.
  cMatrix(Float x, Float y, Float z, Float angle);

  // The rotation part becomes a turn by angle about the axis (expected to be
  // of unit length); the translation stays.
  void setAngle(Float angle);
  // Only the screen-plane terms change: m00, m01, m10, m11.
  void setAngleZ(Float angle);
  void setTranslation(Float x, Float y, Float z);
  void reset();

  Float get(Int row, Int column) const { return m_transform[row][column]; }
  const Float* getTransform() const { return &m_transform[0][0]; }

 private:
  Float m_axis[3] = {0.0f, 0.0f, -1.0f};
  // Row i: the rotation's m[i][0..2], then the translation t[i].
  Float m_transform[3][4];
};
