#include "platform/particles/pyro_format.h"

namespace PyroParticles {

Curve Curve::constant(float value) {
  Curve curve;
  curve.keys.push_back(CurveKey{0.0f, value, {}});
  return curve;
}

float Curve::valueAt(float x) const {
  if (keys.empty()) return 0.0f;
  if (keys.size() == 1 || !(x > keys.front().time)) return keys.front().value;
  if (x >= keys.back().time) return keys.back().value;
  std::size_t i = 0;
  while (i + 2 < keys.size() && keys[i + 1].time < x) ++i;
  const CurveKey& p = keys[i];
  const CurveKey& n = keys[i + 1];
  const float span = n.time - p.time;
  // Keys out of order in a damaged file: take the later key.
  float t = span > 0.0f ? (x - p.time) / span : 1.0f;
  if (smooth) t = t * t * (3.0f - 2.0f * t);
  return p.value + (n.value - p.value) * t;
}

}  // namespace PyroParticles
