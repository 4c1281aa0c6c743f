#pragma once
// A strip animation: every frame is a cell of the sprite rect's size in one
// picture, the first at the rect as read, the next ones to its right and on
// the following rows from the picture's left edge.
//
// Attributes: fps (30), mode, frames (1). The picture must not be an atlas.
#include "system/gfxanimationbase.h"

class gfxAnimation2 : public gfxAnimationBase {
 public:
  explicit gfxAnimation2(Engine::iXML* element);
  // Sprite part and animation read the first child of the tag; without one
  // "Can't load '<tag>' sprite" and "Can't load '<tag>' animation" are logged.
  gfxAnimation2(Engine::iXML* parent, const String& tag);

  // Only an animation of more than one frame plays.
  void setPlaying(Bool playing) override;
  void load(Engine::iXML* element) override;
  // Wraps around the frame count, both ways.
  void setFrame(Int index) override;

 protected:
  // The strip's frames are the picture's.
  Int clearFrame() const override { return m_shown_cell; }

 private:
  Rect m_base;
  // The frame whose cell the rect shows (a picture too narrow keeps the first).
  Int m_shown_cell = 0;
};
