#pragma once
// An animated piece riding on an enemy unit (an airship's propeller): a
// strip at an offset from the unit, turned with it.
//
// Element (a child of "animations"): a strip plus position (the offset).
#include <memory>

#include "core/types.h"
#include "math/vector2.h"
#include "system/geometry.h"

namespace Engine {
class iXML;
}
class gfxAnimation2;

class cAnimParts {
 public:
  explicit cAnimParts(Engine::iXML* element);
  virtual ~cAnimParts();
  cAnimParts(const cAnimParts&) = delete;
  cAnimParts& operator=(const cAnimParts&) = delete;

  void setColour(UInt colour);
  // Inline, as every step places and steps every part.
  void place(const Vector2& unit_position, const Turn& heading) {
    m_world_position = heading.apply(unit_position, m_offset);
    m_angle = heading.angle;
  }
  void update(Float dt) {
    if (m_steps) step(dt);
  }
  void draw();
  const Vector2& getWorldPosition() const { return m_world_position; }

 private:
  void step(Float dt);

  Vector2 m_offset;
  // Only a strip of more than one frame plays.
  Bool m_steps = false;
  std::unique_ptr<gfxAnimation2> m_animation;
  Vector2 m_world_position;
  Float m_angle = 0.0f;
};
