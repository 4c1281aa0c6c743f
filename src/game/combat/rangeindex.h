#pragma once
// The range searches of a battle step over discs (a point and its own
// radius: a unit or a tower), packed in a list so that a search reads no
// game object it does not take. A disc is in reach of a point when its
// distance is below its radius plus the range, tested on the squares.
//
// The towers' search wants the first disc in index order (the units by
// remaining path) that is in reach and accepted. The discs are kept by
// coordinate and read in order four at a time; each run of kBlock of them
// also keeps the box around its places and its largest radius, so that a
// run the range cannot reach is passed over in one test. Units near each
// other in remaining path walk near each other, so most runs far from the
// asker are passed over so. The owner rebuilds the index whenever its list
// or the discs' places change.
#include <algorithm>
#include <limits>
#include <vector>

#include "core/types.h"
#include "game/combat/disclanes.h"
#include "math/vector2.h"

struct RangeDisc {
  Float x, y, radius;
};

class cRangeIndex {
 public:
  static constexpr Int kNone = -1;
  // The discs in a run that keeps a box.
  static constexpr std::size_t kBlock = 16;

  void assign(std::vector<RangeDisc> discs) {
    m_discs = std::move(discs);
    build();
  }
  void clear() { assign({}); }
  // The discs to fill in place, without new allocations; build() follows
  // before the next search.
  std::vector<RangeDisc>& edit() { return m_discs; }
  void build();
  std::size_t size() const { return m_discs.size(); }

  // The first disc in index order, from `from` on and before `until`, in
  // reach of the point for which accept(index) holds; kNone when there is
  // none.
  template <typename Accept>
  Int findFirst(const Vector2& point, Float range, Accept&& accept, Int from = 0,
                Int until = std::numeric_limits<Int>::max()) const;
  // Whether the disc is in reach of the point, as findFirst tests it.
  Bool reaches(Int index, const Vector2& point, Float range) const {
    const RangeDisc& disc = m_discs[static_cast<std::size_t>(index)];
    const Float reach = disc.radius + range;
    const Float dx = disc.x - point.x, dy = disc.y - point.y;
    return reach > 0.0f && dx * dx + dy * dy < reach * reach;
  }

 private:
  // The box of a run's discs (those with finite places; no range reaches
  // the others) and their largest radius. Rounding keeps the order of what
  // it rounds, so where a disc passes, its run's test, made with the same
  // operations on the box's nearest edges, passes too.
  struct Block {
    Float left, right, top, bottom, radius;

    Bool mayReach(const Vector2& point, Float range) const {
      const Float reach = radius + range;
      const Float dx = std::max({0.0f, left - point.x, point.x - right});
      const Float dy = std::max({0.0f, top - point.y, point.y - bottom});
      return reach > 0.0f && dx * dx + dy * dy < reach * reach;
    }
  };

  std::vector<RangeDisc> m_discs;
  // The discs again, by coordinate, for the search's passes in order.
  DiscLanes::Columns m_ordered;
  // One for each kBlock discs.
  std::vector<Block> m_blocks;
};

template <typename Accept>
Int cRangeIndex::findFirst(const Vector2& point, Float range, Accept&& accept, Int from, Int until) const {
  const std::size_t skipped = static_cast<std::size_t>(std::max(from, 0));
  const std::size_t end = std::min(m_discs.size(), static_cast<std::size_t>(std::max(until, 0)));
  for (std::size_t start = skipped / DiscLanes::kLanes * DiscLanes::kLanes; start < end;) {
    const std::size_t block = start / kBlock;
    const std::size_t block_end = std::min(end, (block + 1) * kBlock);
    if (!m_blocks[block].mayReach(point, range)) {
      start = block_end;
      continue;
    }
    for (; start < block_end; start += DiscLanes::kLanes) {
      UInt lanes = DiscLanes::inReach(m_ordered.squared(start, point), m_ordered.radii(start), range);
      if (start < skipped) lanes &= ~0u << (skipped - start);
      if (start + DiscLanes::kLanes > end) lanes &= ~(~0u << (end - start));
      for (; lanes != 0; lanes &= lanes - 1) {
        const Int index = static_cast<Int>(start) + __builtin_ctz(lanes);
        if (accept(index)) return index;
      }
    }
  }
  return kNone;
}
