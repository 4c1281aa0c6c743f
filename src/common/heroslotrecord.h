#pragma once
// The stored state of one hero slot: which tower stands in it, with its
// experience, depth, sub-level and branch path (one decimal digit per
// branch taken). Kept in the player's progress as one text, "2 0.5 3 1 102".
#include "core/types.h"

struct HeroSlotRecord {
  Int m_type = -1;  // -1: the slot is empty
  Float m_experience = 0.0f;
  Int m_depth = 0;
  Int m_sublevel = 0;
  String m_path;

  // The digit at pos of the path; -1 at or past its end, or where the
  // stored text holds no digit.
  Int getDigit(UInt pos) const;
  // The five values separated by single spaces, the experience with six
  // significant digits.
  String toText() const;
  // Reads the toText form; the values a damaged text lacks keep the
  // default record's.
  static HeroSlotRecord fromText(const String& text);

  Bool operator==(const HeroSlotRecord& other) const;
};
