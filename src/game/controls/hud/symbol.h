#pragma once
// One character of an info string: where its first column starts in the
// string's dot-matrix font mask. It draws one column of its dots at a time,
// as the string sets every column on its own wave.
#include "core/types.h"

class cInfoString;

class cSymbol {
 public:
  // `owner` holds the mask and the dot picture and outlives the symbol.
  cSymbol(const cInfoString* owner, Int start) : m_owner(owner), m_start(start) {}

  // The lit dots of one column, top dot at (x, y_top).
  void drawColumn(Int column, Float x, Float y_top) const;
  Int getStart() const { return m_start; }

 private:
  const cInfoString* m_owner;
  Int m_start;
};
