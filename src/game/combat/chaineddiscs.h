#pragma once
// The units' search for a tower: a scan of the towers in order that takes
// every tower in reach and then shrinks (or stretches) the range to the
// distance of the tower taken; the answer is the last tower taken. The
// towers are few (about a hundred on a full field) and the range moves with
// every tower taken, so cells do not pay; instead the discs are kept by
// coordinate and read four at a time, and four discs of which none is in
// reach (most of them) are passed over in a few vector operations.
//
// An asker that moves little from step to step (a unit's cannon) keeps a
// memo of its last scan: how near any of the scan's tests came to going the
// other way. While the asker stays within half of that of where it scanned,
// every test would go the same way again, so the answer stands unscanned.
#include <vector>

#include "core/types.h"
#include "game/combat/disclanes.h"
#include "game/combat/rangeindex.h"
#include "math/vector2.h"

class cChainedDiscs {
 public:
  static constexpr Int kNone = -1;

  struct Memo {
    Vector2 at;
    Float range = 0.0f;
    // The square of how far the asker may move from where it scanned with
    // every test still going the same way; 0 (scan again) where a number
    // made it unknown.
    Float within = 0.0f;
    Int taken = kNone;
    // The discs the scan read (0: none yet).
    UInt discs = 0;
  };

  void assign(const std::vector<RangeDisc>& discs);
  // The last disc taken by the chained scan in index order, or kNone.
  Int find(const Vector2& point, Float range) const;
  // The same answer, from the memo where it still holds; the memo is made
  // again by every scan.
  Int find(const Vector2& point, Float range, Memo& memo) const;

 private:
  // The answer, and in slack the least distance of a scanned disc from the
  // bound of its test (0 or less where a number made it unknown).
  Int scan(const Vector2& point, Float range, Float& slack) const;

  DiscLanes::Columns m_columns;
  std::size_t m_count = 0;
  // Which assignment the discs are, unique over every instance, so that a
  // memo of other discs never passes for one of these.
  UInt m_discs = 0;
};
