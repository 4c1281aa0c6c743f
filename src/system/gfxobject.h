#pragma once
// The base of everything the game draws itself (sprites, animations, bitmap
// text): the screen anchor, the flips and the alpha, and how a position from
// a layout file becomes a screen position.
#include "core/types.h"
#include "math/vector2.h"

// How applyAnchor turns a layout position (x, y) into the screen's, W and H
// being the virtual screen size (halves rounded toward zero).
enum gfxAnchor : UInt {
  kAnchorTopLeft = 0,       // x, y (plain coordinates of the current projection)
  kAnchorTopRight = 1,      // W - x, y
  kAnchorBottomRight = 2,   // W - x, H - y
  kAnchorBottomLeft = 3,    // x, H - y
  kAnchorCentre = 4,        // W/2 + x, H/2 + y
  kAnchorTopCentre = 5,     // W/2 + x, y
  kAnchorRightCentre = 6,   // W - x, H/2 + y
  kAnchorBottomCentre = 7,  // W/2 + x, H - y
  kAnchorLeftCentre = 8,    // x, H/2 + y
};

class gfxObject {
 public:
  virtual ~gfxObject() = default;

  virtual void setPosition(const Vector2& position) = 0;
  virtual Vector2* getPosition() = 0;
  virtual Float getAlpha() const { return m_alpha; }
  // 0..1.
  virtual void setAlpha(Float alpha) = 0;
  // ARGB.
  virtual void setColor(UInt colour) = 0;
  virtual UInt getColor() const = 0;
  virtual void setAnchor(UInt anchor) { m_anchor = anchor; }
  virtual UInt getAnchor() const { return m_anchor; }
  virtual void setFlip(Bool v, Bool h) {
    m_flip_v = v;
    m_flip_h = h;
  }
  virtual void getFlip(Bool& v, Bool& h) const {
    v = m_flip_v;
    h = m_flip_h;
  }
  virtual void setFilter(Bool filter) = 0;
  virtual Bool getFilter() const = 0;
  // applyAnchor on the point, whatever the anchor (0 too).
  virtual void anchorPoint(Vector2& point) const { applyAnchor(point.x, point.y); }
  // The anchor table, then the renderer's view offset added (for every anchor).
  virtual void applyAnchor(Float& x, Float& y) const;

 protected:
  UInt m_anchor = kAnchorTopLeft;
  Bool m_flip_v = false;
  Bool m_flip_h = false;
  Float m_alpha = 1.0f;
};
