/*
 * Draws one column of a symbol: for each row it tests the owner's mask at start + column + row ×
 * row length and draws the lit dots.
 */
#include "game/controls/hud/symbol.h"

#include "game/controls/hud/infostring.h"

void cSymbol::drawColumn(Int column, Float x, Float y_top) const {
  const Int height = m_owner->getHeight();
  const Int row_length = m_owner->getRowLength();
  const Float delta = m_owner->getDotsDelta();
  for (Int row = 0; row < height; ++row)
    if (m_owner->isLit(m_start + column + row * row_length))
      m_owner->drawDot(x, y_top + delta * static_cast<Float>(row));
}
