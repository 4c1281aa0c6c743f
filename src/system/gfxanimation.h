#pragma once
// A frame animation whose frames are children of its element, each read like
// a whole sprite (its own texture, rect, hotspot and colour). Showing a frame
// copies its prepared drawing state into the sprite.
//
// Attributes: fps (30), mode, position and hotspot (added to every frame's).
// Frames follow the engine's child order: author them with one tag.
#include <vector>

#include "system/gfxanimationbase.h"

class gfxAnimation : public gfxAnimationBase {
 public:
  // The sprite part and the animation read the element.
  explicit gfxAnimation(Engine::iXML* element);
  // The sprite part reads the parent, the animation its first child of the
  // tag; without one "Can't load '<tag>' animation" is logged and it never
  // steps.
  gfxAnimation(Engine::iXML* parent, const String& tag);

  void setFilter(Bool filter) override { m_filter = filter; }
  Bool getFilter() const override { return m_filter; }
  void load(Engine::iXML* element) override;
  // Clamped to the frames; nothing without frames.
  void setFrame(Int index) override;

 private:
  struct Frame {
    cTextureRef texture;
    gfxQuad quad;
    Rect rect;
    Vector2 position;
    Point hotspot;
  };

  Bool m_filter = false;
  Vector2 m_animation_position;
  Point m_animation_hotspot;
  std::vector<Frame> m_frames;
};
