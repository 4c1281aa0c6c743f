#include "game/combat/chaineddiscs.h"

#include <algorithm>
#include <cmath>
#include <limits>

using DiscLanes::inReach;
using DiscLanes::kLanes;
using DiscLanes::least;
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

// The square of the distance the asker may move with every test of a scan
// of this slack going the same way. A disc's distance and the range it met
// (the range asked or a distance) may each come nearer by what the asker
// moved, so it may move less than half the slack; less again by the
// allowance for the rounding of the distance moved, twice over, and by a
// part in 10^5 of the square for the rounding of this and of the square
// the asker's move is compared as.
Float within(Float slack) {
  const Float distance = (slack - 2.0f * kAllowance) / (2.0f + kRelativeAllowance);
  return distance > 0.0f ? distance * distance * (1.0f - 1.0e-5f) : 0.0f;
}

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
    if (moved.x * moved.x + moved.y * moved.y < memo.within) return memo.taken;
  }
  memo.at = point;
  memo.range = range;
  memo.discs = m_discs;
  Float slack = 0.0f;
  memo.taken = scan(point, range, slack);
  memo.within = within(slack);
  return memo.taken;
}

Int cChainedDiscs::scan(const Vector2& point, Float range, Float& slack) const {
  Float best = range;
  Int taken = kNone;
  slack = std::numeric_limits<Float>::infinity();
  // The margins of the fours none of which is in reach, lane by lane; they
  // are numbers (those of lanes that are none are 0), so the least of them
  // is found once at the end.
  Lanes far = Lanes{} + slack;
  for (std::size_t start = 0; start < m_columns.x.size(); start += kLanes) {
    const Lanes squared = m_columns.squared(start, point);
    const Lanes radii = m_columns.radii(start);
    UInt lanes = inReach(squared, radii, best);
    // The distances all at once, so that a take need not wait for its own.
    const Lanes distances = DiscLanes::roots(squared);
    if (lanes == 0 && start + kLanes <= m_count) {
      const Lanes near = margins(distances, radii + best);
      far = DiscLanes::select(near < far, near, far);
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
  slack = std::min(slack, least(far));
  return taken;
}
