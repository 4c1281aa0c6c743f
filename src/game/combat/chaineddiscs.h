#pragma once
// The units' search for a tower: a scan of the towers in order that takes
// every tower in reach and then shrinks (or stretches) the range to the
// distance of the tower taken; the answer is the last tower taken. The
// towers are few (about a hundred on a full field) and the range moves with
// every tower taken, so cells do not pay; instead the discs are kept by
// coordinate and read four at a time, and four discs of which none is in
// reach (most of them) are passed over in a few vector operations.
#include <vector>

#include "core/types.h"
#include "game/combat/disclanes.h"
#include "game/combat/rangeindex.h"
#include "math/vector2.h"

class cChainedDiscs {
 public:
  static constexpr Int kNone = -1;

  void assign(const std::vector<RangeDisc>& discs);
  // The last disc taken by the chained scan in index order, or kNone.
  Int find(const Vector2& point, Float range) const;

 private:
  DiscLanes::Columns m_columns;
};
