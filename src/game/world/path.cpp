#include "game/world/path.h"

#include <algorithm>
#include <cmath>

#include "log/log.h"

namespace {

constexpr Float kStep = 0.001f;
constexpr Float kMinSpacing = 0.5f;
constexpr std::size_t kSamplesPerBasePoint = 50;

// The parameter's steps of one segment, summed as prepare sums them.
constexpr std::size_t stepsPerSegment() {
  std::size_t steps = 0;
  for (Float t = 0.0f; t <= 1.0f; t += kStep) ++steps;
  return steps;
}
constexpr std::size_t kStepsPerSegment = stepsPerSegment();

// Within this distance of the origin a sample's rounding error stays below
// a tenth of the spacing, so two kept samples lie at least 0.4 apart on
// the curve; a segment reaching farther may keep a sample at every step.
constexpr Float kExactReach = 65536.0f;
constexpr double kLeastTravel = 0.4;

// How far a coordinate of the segment's curve can travel: the variation of
// its Bezier form, whose points lie on the segment's polygon.
double travel(Float p0, Float p1, Float p2, Float p3) {
  return (std::fabs(static_cast<double>(p1) - p0) + 4.0 * std::fabs(static_cast<double>(p2) - p1) +
          std::fabs(static_cast<double>(p3) - p2)) /
         6.0;
}

std::size_t segmentSamplesAtMost(const Vector2& p0, const Vector2& p1, const Vector2& p2, const Vector2& p3) {
  for (const Vector2* p : {&p0, &p1, &p2, &p3})
    if (!(std::fabs(p->x) < kExactReach && std::fabs(p->y) < kExactReach)) return kStepsPerSegment;
  const double moves = (travel(p0.x, p1.x, p2.x, p3.x) + travel(p0.y, p1.y, p2.y, p3.y)) / kLeastTravel;
  if (!(moves < static_cast<double>(kStepsPerSegment))) return kStepsPerSegment;
  return std::min(kStepsPerSegment, 1 + static_cast<std::size_t>(moves));
}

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

std::size_t cPath::samplesAtMost(const std::vector<Vector2>& base) {
  const std::size_t n = base.size();
  if (n < 3) return 0;
  // The points as prepare sees them: a phantom before the first and after
  // the last.
  const auto at = [&](std::size_t i) {
    if (i == 0) return base[0].scaledBy(2.0f) - base[1];
    if (i == n + 1) return base[n - 1].scaledBy(2.0f) - base[n - 2];
    return base[i - 1];
  };
  std::size_t total = 0;
  for (std::size_t segment = 0; segment + 4 <= n + 2; ++segment)
    total += segmentSamplesAtMost(at(segment), at(segment + 1), at(segment + 2), at(segment + 3));
  return total;
}

void cPath::translate(const Vector2& offset) {
  for (Vector2& point : m_base) point = point + offset;
  for (Vector2& sample : m_samples) sample = sample + offset;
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
