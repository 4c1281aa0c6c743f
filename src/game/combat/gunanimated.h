#pragma once
// The visible head of a tower's gun: a strip that kicks out along the gun's
// direction on a shot and comes back. States: 0 resting, 1 kicking out,
// 2 coming back; a shot while it moves does not restart the kick.
//
// Attributes: animation_speed (25 units a second), animation_delta (2
// units), and the strip's own.
#include <memory>

#include "core/types.h"
#include "math/vector2.h"

namespace Engine {
class iXML;
}
class gfxAnimation2;

class cGunAnimated {
 public:
  explicit cGunAnimated(Engine::iXML* element);
  virtual ~cGunAnimated();
  cGunAnimated(const cGunAnimated&) = delete;
  cGunAnimated& operator=(const cGunAnimated&) = delete;

  void update(Float dt);
  void kick();
  void draw(const Vector2& position, Float angle, Float scale);
  Int getState() const { return m_state; }
  Float getOffset() const { return m_offset; }

 private:
  Int m_state = 0;
  Float m_offset = 0.0f;
  Float m_speed = 25.0f;
  Float m_delta = 2.0f;
  std::unique_ptr<gfxAnimation2> m_animation;
};
