#include "game/combat/chaineddiscs.h"

#include <cmath>
#include <cstring>
#include <limits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Four discs at once; the compiler's vector types keep this portable.
constexpr std::size_t kLanes = 4;
using Lanes = Float __attribute__((vector_size(kLanes * sizeof(Float))));
using Mask = Int __attribute__((vector_size(kLanes * sizeof(Float))));

Lanes load(const Float* from) {
  Lanes lanes;
  std::memcpy(&lanes, from, sizeof lanes);
  return lanes;
}

// Bit k set where lane k is set.
UInt laneBits(Mask mask) {
#ifdef __SSE2__
  return static_cast<UInt>(_mm_movemask_ps(_mm_castsi128_ps(reinterpret_cast<__m128i>(mask))));
#else
  return static_cast<UInt>((mask[0] & 1) | (mask[1] & 2) | (mask[2] & 4) | (mask[3] & 8));
#endif
}

// Which of four discs (bit k for the k-th) are in reach of the range, by
// the same arithmetic as the scan's, lane by lane.
UInt inReach(Lanes squared, Lanes radii, Float range) {
  const Lanes reach = radii + range;
  return laneBits((reach > 0.0f) & (squared < reach * reach));
}

}  // namespace

void cChainedDiscs::assign(const std::vector<RangeDisc>& discs) {
  m_count = discs.size();
  const std::size_t padded = (m_count + kLanes - 1) / kLanes * kLanes;
  const Float none = std::numeric_limits<Float>::quiet_NaN();
  m_x.assign(padded, none);
  m_y.assign(padded, none);
  m_radius.assign(padded, none);
  for (std::size_t i = 0; i < m_count; ++i) {
    m_x[i] = discs[i].x;
    m_y[i] = discs[i].y;
    m_radius[i] = discs[i].radius;
  }
}

Int cChainedDiscs::find(const Vector2& point, Float range) const {
  Float best = range;
  Int taken = kNone;
  for (std::size_t start = 0; start < m_x.size(); start += kLanes) {
    const Lanes dx = load(m_x.data() + start) - point.x;
    const Lanes dy = load(m_y.data() + start) - point.y;
    const Lanes squared = dx * dx + dy * dy;
    const Lanes radii = load(m_radius.data() + start);
    UInt lanes = inReach(squared, radii, best);
    if (lanes == 0) continue;
    // The distances all at once, so that a take need not wait for its own.
    Float distances[kLanes];
    for (std::size_t lane = 0; lane < kLanes; ++lane) distances[lane] = std::sqrt(squared[lane]);
    // The range holds until a disc is taken; then the discs after it in the
    // four are tested again with the new one.
    while (lanes != 0) {
      const UInt lane = static_cast<UInt>(__builtin_ctz(lanes));
      best = distances[lane];
      taken = static_cast<Int>(start + lane);
      lanes = inReach(squared, radii, best) & (~0u << (lane + 1));
    }
  }
  return taken;
}
