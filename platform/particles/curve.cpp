#include <algorithm>
#include <cmath>
#include <limits>

#include "curve_keys.h"

namespace PyroParticles {
namespace {

// Whether the times of the keys a search reads, the second to the last but
// one, are numbers that never fall.
bool searchedTimesRise(const std::vector<CurveKey>& keys) {
  for (std::size_t k = 1; k + 1 < keys.size(); ++k) {
    if (std::isnan(keys[k].time) || (k > 1 && keys[k].time < keys[k - 1].time)) return false;
  }
  return true;
}

}  // namespace

Curve Curve::constant(float value) {
  Curve curve;
  curve.keys.push_back(CurveKey{0.0f, value, {}});
  return curve;
}

float Curve::valueAt(float x) const { return CurveKeys(*this).at(x); }

CurveKeys::CurveKeys(const Curve& curve)
    : m_keys(curve.keys.data()), m_count(curve.keys.size()), m_smooth(curve.smooth) {
  if (searchedTimesRise(curve.keys)) return;
  m_latest = std::make_unique<float[]>(m_count - 2);
  float latest = -std::numeric_limits<float>::infinity();
  for (std::size_t k = 1; k + 1 < m_count; ++k) {
    const float time = curve.keys[k].time;
    latest = std::isnan(time) ? std::numeric_limits<float>::infinity() : std::max(latest, time);
    m_latest[k - 1] = latest;
  }
}

std::size_t CurveKeys::indexBytes(const Curve& curve) {
  return searchedTimesRise(curve.keys) ? 0 : (curve.keys.size() - 2) * sizeof(float);
}

}  // namespace PyroParticles
