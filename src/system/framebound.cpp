/*
 * Counts each admitted quad against the field tally outside pieces, and against both the interface
 * tally and the open piece's tally inside one. Nested pieces save and restore the piece tally, so
 * an inner piece's quads never reach the outer piece.
 */
#include "system/framebound.h"

#include <utility>

#include "log/log.h"

void gfxFrameBound::beginFrame() {
  m_field = m_interface = m_piece = Tally();
  m_dropped = 0;
}

Bool gfxFrameBound::fits(const Tally& tally, const Allowance& allowance, Double screens) {
  // The quad test is strict, so kPiece admits at most 8192 quads, while screens may add up to the
  // allowance exactly.
  return tally.quads < allowance.quads && tally.screens + screens <= allowance.screens;
}

void gfxFrameBound::drop(const Allowance& allowance) {
  ++m_dropped;
  if (m_told) return;
  // beginFrame never resets m_told, so this line is logged once in the object's life.
  m_told = true;
  Engine::logMessage(
      "(WW) A frame's %s passed what it may draw (%d screens of pixels, %d quads): the quads past it are not drawn.",
      allowance.name, allowance.screens, allowance.quads);
}

Bool gfxFrameBound::admit(Double screens) {
  if (m_depth == 0) {
    if (!fits(m_field, kField, screens)) {
      drop(kField);
      return false;
    }
    ++m_field.quads;
    m_field.screens += screens;
    return true;
  }
  for (const auto& [tally, allowance] : {std::pair(&m_interface, &kInterface), std::pair(&m_piece, &kPiece)}) {
    if (!fits(*tally, *allowance, screens)) {
      drop(*allowance);
      return false;
    }
  }
  ++m_interface.quads;
  m_interface.screens += screens;
  ++m_piece.quads;
  m_piece.screens += screens;
  return true;
}

gfxFrameBound::Tally gfxFrameBound::beginPiece() {
  const Tally outer = m_piece;
  m_piece = Tally();
  ++m_depth;
  return outer;
}

void gfxFrameBound::endPiece(const Tally& outer) {
  if (m_depth > 0) --m_depth;
  m_piece = outer;
}
