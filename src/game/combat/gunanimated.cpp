/*
 * Animates a gun head's recoil: kick starts a move out from rest, update pushes the offset out to
 * m_delta and back to 0 at m_speed, and draw shifts the strip along the gun's angle by the current
 * offset.
 */
#include "game/combat/gunanimated.h"

#include <cmath>

#include "system/datavalue.h"
#include "system/gfxanimation2.h"
#include "xml/xml.h"

namespace {

// The recoil's speed (pixels a second) and length.
constexpr Float kMaxSpeed = 100000.0f;
constexpr Float kMaxDelta = 1000.0f;

}  // namespace

cGunAnimated::cGunAnimated(Engine::iXML* element) : m_animation(std::make_unique<gfxAnimation2>(element)) {
  if (element) {
    const char* const file = element->getFileName().c_str();
    readInRange(*element, L"animation_speed", m_speed, 0.0f, kMaxSpeed, file);
    readInRange(*element, L"animation_delta", m_delta, 0.0f, kMaxDelta, file);
  }
  m_animation->setPlaying(true);
}

cGunAnimated::~cGunAnimated() = default;

void cGunAnimated::update(Float dt) {
  m_animation->update(dt);
  if (m_state == 1) {
    // At 25 a second and a delta of 2, the kick out takes 0.08 s and the return takes as long.
    m_offset += dt * m_speed;
    // Clamped to the delta so a long step does not overshoot before turning back.
    if (m_offset >= m_delta) {
      m_offset = m_delta;
      m_state = 2;
    }
  } else if (m_state == 2) {
    m_offset -= dt * m_speed;
    if (m_offset <= 0.0f) {
      m_offset = 0.0f;
      m_state = 0;
    }
  }
}

void cGunAnimated::kick() {
  if (m_state == 0) m_state = 1;
}

void cGunAnimated::draw(const Vector2& position, Float angle, Float scale) {
  Vector2 at = position;
  if (m_state != 0) at = at + Vector2(std::cos(angle), std::sin(angle)).scaledBy(m_offset);
  m_animation->drawTransformed(at.x, at.y, angle, scale, 0.0f);
}
