#pragma once
// What one frame may submit. A layout's texts, a mission's objects and the
// widgets of a screen are bounded by their readers in number and in size
// each, but not in what they cover together, which a frame then shades: the
// renderer counts here every quad it takes and every quad of the particle
// kit's runs, one quad and the share of the screen the rectangle around it
// covers once clipped.
//
// Two allowances, so that a field that fills its own never starves the
// buttons, dialogs and menus drawn over it: the field (every quad drawn
// outside an interface piece) and the interface (the quads drawn while a
// piece is open). Each piece of the interface (a widget, a part of the
// battle's HUD) may take at most a piece's allowance of it, so that one
// widget never starves those drawn after it; a piece opened inside another
// is a piece of its own, its quads counted against the interface and not
// against the piece around it. A quad that passes what is left is dropped;
// the first one dropped in a run is told in one line.
#include "core/types.h"

class gfxFrameBound {
 public:
  struct Allowance {
    const char* name;
    Int screens;
    Int quads;
  };
  static constexpr Allowance kField{"field", 16, 65536};
  static constexpr Allowance kInterface{"interface", 16, 32768};
  static constexpr Allowance kPiece{"widget", 4, 8192};

  // What an allowance has taken of a frame.
  struct Tally {
    Int quads = 0;
    Double screens = 0.0;
  };

  void beginFrame();
  // True, and counted, when one quad covering that many screens' worth of
  // pixels (of the screen it is drawn on) fits what is left of the
  // allowances it counts against.
  Bool admit(Double screens);
  // Opens a piece of the interface; answers the piece around it, which
  // endPiece takes back.
  Tally beginPiece();
  void endPiece(const Tally& outer);
  Bool inPiece() const { return m_depth > 0; }

  const Tally& field() const { return m_field; }
  const Tally& interface() const { return m_interface; }
  // Quads dropped this frame.
  Int dropped() const { return m_dropped; }

 private:
  static Bool fits(const Tally& tally, const Allowance& allowance, Double screens);
  void drop(const Allowance& allowance);

  Tally m_field;
  Tally m_interface;
  Tally m_piece;
  Int m_depth = 0;
  Int m_dropped = 0;
  Bool m_told = false;
};
