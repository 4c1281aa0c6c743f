#include "curve_keys.h"

namespace PyroParticles {

Curve Curve::constant(float value) {
  Curve curve;
  curve.keys.push_back(CurveKey{0.0f, value, {}});
  return curve;
}

float Curve::valueAt(float x) const { return keysValueAt(keys.data(), keys.size(), smooth, x); }

}  // namespace PyroParticles
