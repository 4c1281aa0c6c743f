#include "game/combat/aircraft.h"

#include "math/color.h"
#include "math/convert.h"
#include "system/gfxanimation2.h"
#include "xml/xml.h"

cAircraft::cAircraft() = default;

cAircraft::~cAircraft() = default;

void cAircraft::load(Engine::iXML* type_element) {
  Engine::iXML* element = nullptr;
  if (!type_element || !type_element->getChild("aircraft", element) || !element) return;
  m_active = true;
  fromString(m_altitude, element->getAttribute(L"altitude"));
  m_altitude_lower = m_altitude;
  fromString(m_altitude_lower, element->getAttribute(L"altitude_lower"));
  DXColor colour(1.0f, 1.0f, 1.0f, 1.0f);
  fromString(colour, element->getAttribute(L"shadow_color"));
  m_shadow_colour = colour.toARGB();
  m_shadow = std::make_unique<gfxAnimation2>(type_element, "base");
  m_shadow->setColor(m_shadow_colour);
  m_shadow->setPlaying(true);
}

void cAircraft::update(Float dt) {
  if (m_active) m_shadow->update(dt);
}

void cAircraft::draw(Float x, Float y, Float heading) {
  if (m_active) m_shadow->drawTransformed(x, y + m_altitude, heading, 1.0f, 0.0f);
}
