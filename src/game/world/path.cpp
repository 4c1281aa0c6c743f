#include "game/world/path.h"

#include <cmath>

#include "log/log.h"

namespace {

constexpr Float kStep = 0.001f;
constexpr Float kMinSpacing = 0.5f;
constexpr std::size_t kSamplesPerBasePoint = 50;

}  // namespace

cPath::cPath(Int capacity) {
  if (capacity > 0) m_base.reserve(static_cast<std::size_t>(capacity) + 2);
}

Bool cPath::prepare() {
  const std::size_t n = m_base.size();
  if (n >= 3) {
    const Vector2 first = m_base[0].scaledBy(2.0f) - m_base[1];
    const Vector2 last = m_base[n - 1].scaledBy(2.0f) - m_base[n - 2];
    m_base.insert(m_base.begin(), first);
    m_base.push_back(last);
  }
  m_samples.clear();
  m_samples.reserve(m_base.size() * kSamplesPerBasePoint);
  if (m_base.size() < 4) {
    Engine::logMessage("** Path should contain 4 or more base points!");
    return true;
  }
  for (UInt segment = 0; segment + 4 <= m_base.size(); ++segment) {
    // The parameter is summed as a Float on purpose: the sample count
    // depends on exactly these sums.
    for (Float t = 0.0f; t <= 1.0f; t += kStep) {
      Vector2 p;
      splinePoint(segment, t, p);
      if (m_samples.empty() || std::fabs(m_samples.back().x - p.x) >= kMinSpacing ||
          std::fabs(m_samples.back().y - p.y) >= kMinSpacing)
        m_samples.push_back(p);
    }
  }
  return true;
}

void cPath::splinePoint(UInt segment, Float t, Vector2& out) const {
  const Vector2& p0 = m_base[segment];
  const Vector2& p1 = m_base[segment + 1];
  const Vector2& p2 = m_base[segment + 2];
  const Vector2& p3 = m_base[segment + 3];
  const Float s = 1.0f - t;
  const Float t2 = t * t;
  const Float t3 = t2 * t;
  const Float b0 = s * s * s;
  const Float b1 = 3.0f * t3 - 6.0f * t2 + 4.0f;
  const Float b2 = -3.0f * t3 + 3.0f * t2 + 3.0f * t + 1.0f;
  const Float b3 = t3;
  out.x = (p0.x * b0 + p1.x * b1 + p2.x * b2 + p3.x * b3) / 6.0f;
  out.y = (p0.y * b0 + p1.y * b1 + p2.y * b2 + p3.y * b3) / 6.0f;
}
