/*
 * Reads a unit's aircraft element into its altitude and shadow settings. It builds the shadow from
 * the type's "base" strip, tinted with the shadow colour, and draws it at the unit's position
 * moved down by the altitude.
 */
#include "game/combat/aircraft.h"

#include "math/color.h"
#include "math/convert.h"
#include "system/datavalue.h"
#include "system/gfxanimation2.h"
#include "xml/xml.h"

namespace {

// How far above its shadow an aircraft may fly, in pixels.
constexpr Float kMaxAltitude = 1000.0f;

}  // namespace

cAircraft::cAircraft() = default;

cAircraft::~cAircraft() = default;

void cAircraft::load(Engine::iXML* type_element) {
  Engine::iXML* element = nullptr;
  // A type without an aircraft child stays inactive and gets no shadow strip, so draw does nothing
  // and update never steps.
  if (!type_element || !type_element->getChild("aircraft", element) || !element) return;
  m_active = true;
  const char* const file = element->getFileName().c_str();
  readInRange(*element, L"altitude", m_altitude, -kMaxAltitude, kMaxAltitude, file);
  // Seeded with the altitude just read, which is the value altitude_lower falls back to.
  m_altitude_lower = m_altitude;
  readInRange(*element, L"altitude_lower", m_altitude_lower, -kMaxAltitude, kMaxAltitude, file);
  DXColor colour(1.0f, 1.0f, 1.0f, 1.0f);
  fromString(colour, element->getAttribute(L"shadow_color"));
  m_shadow_colour = colour.toARGB();
  m_shadow = std::make_unique<gfxAnimation2>(type_element, "base");
  m_shadow->setColor(m_shadow_colour);
  m_shadow->setPlaying(true);
  m_shadow_steps = m_shadow->getFrameCount() > 1;
}

void cAircraft::stepShadow(Float dt) { m_shadow->update(dt); }

void cAircraft::draw(Float x, Float y, Float heading) {
  if (m_active) m_shadow->drawTransformed(x, y + m_altitude, heading, 1.0f, 0.0f);
}
