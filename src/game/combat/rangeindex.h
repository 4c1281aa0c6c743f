#pragma once
// The range searches of a battle step over discs (a point and its own
// radius: a unit or a tower), packed in a list so that a search reads no
// game object it does not take. A disc is in reach of a point when its
// distance is below its radius plus the range, tested on the squares.
//
// The units, many and crowded, are also bucketed by square cells over their
// bounding box, so that the towers' search reads the few cells near the
// tower instead of every unit; each cell keeps its discs in index order,
// and the answer is exactly what a scan of all discs in order gives. A
// search bounded near the front of the order (the asker already knows a
// disc that passes) reads the discs before the bound four at a time
// instead. The owner rebuilds the index whenever its list or the discs'
// places change.
#include <algorithm>
#include <cmath>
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
  // The discs findFirst reads in order before it turns to the cells; a
  // search bounded within the first kLinear reads them all in order, as
  // fours of discs are cheaper to pass over than the cells to walk.
  static constexpr std::size_t kHead = 32;
  static constexpr std::size_t kLinear = 256;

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
    return reaches(m_discs[static_cast<std::size_t>(index)], point, range);
  }

 private:
  // Calls visit(first, last) for each row of cells that the circle around
  // the point touches, with the first and last of its cells in that row
  // (cells are numbered row by row).
  template <typename Visit>
  void forEachRow(const Vector2& point, Float reach, Visit&& visit) const;
  Int column(Float x) const { return cellAlong(x, m_left, m_columns); }
  Int row(Float y) const { return cellAlong(y, m_top, m_rows); }
  // The cell along one axis; places before or past the cells (and places
  // that are no numbers) lie in the edge cells.
  Int cellAlong(Float at, Float origin, Int count) const {
    const Float cell = (at - origin) * m_inverse_cell;
    if (!(cell > 0.0f)) return 0;
    return cell >= static_cast<Float>(count) ? count - 1 : static_cast<Int>(cell);
  }
  // Whether the disc is in reach of the point.
  Bool reaches(const RangeDisc& disc, const Vector2& point, Float range) const {
    const Float reach = disc.radius + range;
    const Float dx = disc.x - point.x, dy = disc.y - point.y;
    return reach > 0.0f && dx * dx + dy * dy < reach * reach;
  }
  // How far from the point a disc the range can reach may lie, with a
  // margin for the rounding of the cells' bounds.
  Float searchReach(Float range) const { return range + m_max_radius + 1.0f; }

  std::vector<RangeDisc> m_discs;
  // The discs again, by coordinate, for the search's passes in order.
  DiscLanes::Columns m_ordered;
  Float m_max_radius = 0.0f;
  Float m_left = 0.0f, m_top = 0.0f, m_cell = 0.0f, m_inverse_cell = 0.0f;
  Int m_columns = 0, m_rows = 0;
  // Cell c holds m_entries[m_starts[c] .. m_starts[c + 1]), row by row.
  std::vector<UInt> m_starts;
  std::vector<UInt> m_entries;
  // Each disc's cell while building.
  std::vector<UInt> m_cell_of;
};

template <typename Visit>
void cRangeIndex::forEachRow(const Vector2& point, Float reach, Visit&& visit) const {
  if (!(reach >= 0.0f)) return;
  const Int last_row = row(point.y + reach);
  for (Int r = row(point.y - reach); r <= last_row; ++r) {
    // The circle's half width where it comes nearest to the row's band.
    const Float band = m_top + static_cast<Float>(r) * m_cell;
    const Float dy = std::max({0.0f, band - point.y, point.y - (band + m_cell)});
    const Float half = dy > 0.0f ? std::sqrt(std::max(0.0f, reach * reach - dy * dy)) : reach;
    const std::size_t first = static_cast<std::size_t>(r * m_columns);
    visit(first + static_cast<std::size_t>(column(point.x - half)),
          first + static_cast<std::size_t>(column(point.x + half)));
  }
}

template <typename Accept>
Int cRangeIndex::findFirst(const Vector2& point, Float range, Accept&& accept, Int from, Int until) const {
  const std::size_t skipped = static_cast<std::size_t>(std::max(from, 0));
  const std::size_t end = std::min(m_discs.size(), static_cast<std::size_t>(std::max(until, 0)));
  // Where discs crowd, the first in order is found among the first few; the
  // cells pay off only for the asker that no near disc reaches.
  const std::size_t head = end <= kLinear ? end : std::min(end, kHead);
  for (std::size_t start = skipped / DiscLanes::kLanes * DiscLanes::kLanes; start < head;
       start += DiscLanes::kLanes) {
    UInt lanes = DiscLanes::inReach(m_ordered.squared(start, point), m_ordered.radii(start), range);
    if (start < skipped) lanes &= ~0u << (skipped - start);
    if (start + DiscLanes::kLanes > head) lanes &= ~(~0u << (head - start));
    for (; lanes != 0; lanes &= lanes - 1) {
      const Int index = static_cast<Int>(start) + __builtin_ctz(lanes);
      if (accept(index)) return index;
    }
  }
  if (head == end || skipped >= end) return kNone;
  const UInt least = static_cast<UInt>(std::max(head, skipped));
  // Each cell's first accepted disc is its best; the lowest of those wins.
  UInt first = static_cast<UInt>(end);
  forEachRow(point, searchReach(range), [&](std::size_t first_cell, std::size_t last_cell) {
    for (std::size_t cell = first_cell; cell <= last_cell; ++cell) {
      for (UInt e = m_starts[cell]; e < m_starts[cell + 1]; ++e) {
        const UInt index = m_entries[e];
        if (index < least) continue;
        if (index >= first) break;
        if (reaches(m_discs[index], point, range) && accept(static_cast<Int>(index))) {
          first = index;
          break;
        }
      }
    }
  });
  return first < end ? static_cast<Int>(first) : kNone;
}
