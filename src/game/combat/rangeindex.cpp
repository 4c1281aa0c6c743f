/*
 * build copies the discs into coordinate columns and sums up each run of kBlock of them as a
 * Block, the box of its finite places and its largest radius, which findFirst tests before it
 * reads the run's discs four at a time.
 */
#include "game/combat/rangeindex.h"

#include <algorithm>
#include <limits>

void cRangeIndex::build() {
  using DiscLanes::Lanes;
  using DiscLanes::least;
  using DiscLanes::Mask;
  using DiscLanes::most;
  using DiscLanes::select;
  m_ordered.assign(m_discs, m_discs.size());
  const Float infinity = std::numeric_limits<Float>::infinity();
  m_blocks.resize((m_discs.size() + kBlock - 1) / kBlock);
  // Four discs at a time from the columns, whose padding is no number.
  for (std::size_t b = 0; b < m_blocks.size(); ++b) {
    // Each lane starts empty: left and top at infinity, and right, bottom and radius at minus
    // infinity, so the first finite disc sets them.
    Lanes left = Lanes{} + infinity, right = -left, top = left, bottom = right, radius = right;
    const std::size_t end = std::min(m_ordered.x.size(), (b + 1) * kBlock);
    for (std::size_t start = b * kBlock; start < end; start += DiscLanes::kLanes) {
      const Lanes x = DiscLanes::load(m_ordered.x.data() + start);
      const Lanes y = DiscLanes::load(m_ordered.y.data() + start);
      const Lanes r = m_ordered.radii(start);
      // Infinities and numbers that are none give no number here.
      const Mask finite = (x - x == 0.0f) & (y - y == 0.0f);
      left = select(finite & (x < left), x, left);
      right = select(finite & (x > right), x, right);
      top = select(finite & (y < top), y, top);
      bottom = select(finite & (y > bottom), y, bottom);
      radius = select(finite & (r > radius), r, radius);
    }
    // Each box is the extreme across its four lanes; a run with no finite disc keeps an inverted
    // box whose reach is never positive.
    m_blocks[b] = Block{least(left), most(right), least(top), most(bottom), most(radius)};
  }
}
