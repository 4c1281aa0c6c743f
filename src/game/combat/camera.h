#pragma once
// The battlefield's camera as the fight meets it: the pointer arrives in
// screen units while the towers stand in world units, and a dragged tower's
// offset is given in screen units. The camera of the controls above
// implements it.
#include "core/types.h"

class Vector2;

class iCamera {
 public:
  virtual ~iCamera() = default;

  virtual void screenToWorld(Vector2& point) const = 0;
  virtual void worldToScreen(Vector2& point) const = 0;
  // Screen pixels per world unit.
  virtual Float getZoom() const = 0;
};
