#include "game/combat/gunanimated.h"

#include <cmath>

#include "math/convert.h"
#include "system/gfxanimation2.h"
#include "xml/xml.h"

cGunAnimated::cGunAnimated(Engine::iXML* element) : m_animation(std::make_unique<gfxAnimation2>(element)) {
  if (element) {
    fromString(m_speed, element->getAttribute(L"animation_speed"));
    fromString(m_delta, element->getAttribute(L"animation_delta"));
  }
  m_animation->setPlaying(true);
}

cGunAnimated::~cGunAnimated() = default;

void cGunAnimated::update(Float dt) {
  m_animation->update(dt);
  if (m_state == 1) {
    m_offset += dt * m_speed;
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
