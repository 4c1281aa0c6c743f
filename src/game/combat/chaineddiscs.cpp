#include "game/combat/chaineddiscs.h"

using DiscLanes::inReach;
using DiscLanes::kLanes;
using DiscLanes::Lanes;

void cChainedDiscs::assign(const std::vector<RangeDisc>& discs) { m_columns.assign(discs, discs.size()); }

Int cChainedDiscs::find(const Vector2& point, Float range) const {
  Float best = range;
  Int taken = kNone;
  for (std::size_t start = 0; start < m_columns.x.size(); start += kLanes) {
    const Lanes squared = m_columns.squared(start, point);
    const Lanes radii = m_columns.radii(start);
    UInt lanes = inReach(squared, radii, best);
    if (lanes == 0) continue;
    // The distances all at once, so that a take need not wait for its own.
    const Lanes distances = DiscLanes::roots(squared);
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
