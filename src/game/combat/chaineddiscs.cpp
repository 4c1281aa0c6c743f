#include "game/combat/chaineddiscs.h"

#include <algorithm>
#include <cmath>
#include <limits>

using DiscLanes::inReach;
using DiscLanes::kLanes;
using DiscLanes::Lanes;
using DiscLanes::Mask;

namespace {

UInt g_assignments = 0;

// The rounding of the tests' squares and roots and of the distance moved
// stays within a millionth of the distances involved; the memo allows ten
// times that, and a little more for distances near zero.
constexpr Float kRelativeAllowance = 1.0e-5f;
constexpr Float kAllowance = 1.0e-4f;

Float margin(Float distance, Float reach) {
  return std::fabs(distance - reach) - (kRelativeAllowance * (std::fabs(distance) + std::fabs(reach)) + kAllowance);
}

Lanes magnitude(Lanes lanes) { return reinterpret_cast<Lanes>(reinterpret_cast<Mask>(lanes) & 0x7fffffff); }

// The same for four discs; lanes that are no numbers give 0.
Lanes margins(Lanes distances, Lanes reach) {
  const Lanes lanes =
      magnitude(distances - reach) - (kRelativeAllowance * (magnitude(distances) + magnitude(reach)) + kAllowance);
  return reinterpret_cast<Lanes>(reinterpret_cast<Mask>(lanes) & (lanes == lanes));
}

Float least(Lanes lanes) { return std::min({lanes[0], lanes[1], lanes[2], lanes[3]}); }

}  // namespace

void cChainedDiscs::assign(const std::vector<RangeDisc>& discs) {
  m_columns.assign(discs, discs.size());
  m_count = discs.size();
  m_discs = ++g_assignments;
}

Int cChainedDiscs::find(const Vector2& point, Float range) const {
  Memo memo;
  return find(point, range, memo);
}

Int cChainedDiscs::find(const Vector2& point, Float range, Memo& memo) const {
  if (memo.discs == m_discs && memo.range == range) {
    const Vector2 moved = point - memo.at;
    const Float distance = std::sqrt(moved.x * moved.x + moved.y * moved.y);
    // A disc's distance and the range it was tested against (the range
    // asked or a distance) may each have come nearer by what the asker moved.
    if (2.0f * distance + kRelativeAllowance * distance + kAllowance < memo.slack) return memo.taken;
  }
  memo.at = point;
  memo.range = range;
  memo.discs = m_discs;
  memo.taken = scan(point, range, memo.slack);
  return memo.taken;
}

Int cChainedDiscs::scan(const Vector2& point, Float range, Float& slack) const {
  Float best = range;
  Int taken = kNone;
  slack = std::numeric_limits<Float>::infinity();
  for (std::size_t start = 0; start < m_columns.x.size(); start += kLanes) {
    const Lanes squared = m_columns.squared(start, point);
    const Lanes radii = m_columns.radii(start);
    UInt lanes = inReach(squared, radii, best);
    // The distances all at once, so that a take need not wait for its own.
    const Lanes distances = DiscLanes::roots(squared);
    if (lanes == 0 && start + kLanes <= m_count) {
      slack = std::min(slack, least(margins(distances, radii + best)));
      continue;
    }
    // The range holds until a disc is taken; then the discs after it in the
    // four are tested again with the new one. Each disc's margin is taken
    // against the range it met.
    for (std::size_t lane = 0; lane < kLanes && start + lane < m_count; ++lane) {
      const Float own = margin(distances[lane], radii[lane] + best);
      slack = own == own ? std::min(slack, own) : 0.0f;
      if (((lanes >> lane) & 1u) == 0) continue;
      best = distances[lane];
      taken = static_cast<Int>(start + lane);
      lanes = inReach(squared, radii, best) & (~0u << (lane + 1));
    }
  }
  return taken;
}
