#pragma once
// The flight of an aircraft: its altitude and the shadow it casts, the
// unit's own body strip tinted with the shadow colour and drawn altitude
// units below the body. Inactive on a unit without an "aircraft" element.
//
// Element "aircraft": altitude (0), altitude_lower (the altitude),
// shadow_color (AARRGGBB, opaque white).
#include <memory>

#include "core/types.h"

namespace Engine {
class iXML;
}
class gfxAnimation2;

class cAircraft {
 public:
  cAircraft();
  virtual ~cAircraft();
  cAircraft(const cAircraft&) = delete;
  cAircraft& operator=(const cAircraft&) = delete;

  // Reads the unit's type element.
  void load(Engine::iXML* type_element);
  // Inline, as every unit asks it every step and few have anything to do.
  void update(Float dt) {
    if (m_shadow_steps) stepShadow(dt);
  }
  void draw(Float x, Float y, Float heading);
  Bool isActive() const { return m_active; }
  Float getAltitude() const { return m_altitude; }
  Float getLowerAltitude() const { return m_altitude_lower; }
  UInt getShadowColour() const { return m_shadow_colour; }

 private:
  void stepShadow(Float dt);

  Bool m_active = false;
  // Only a shadow of more than one frame plays.
  Bool m_shadow_steps = false;
  Float m_altitude = 0.0f;
  Float m_altitude_lower = 0.0f;
  UInt m_shadow_colour = 0xFFFFFFFFu;
  std::unique_ptr<gfxAnimation2> m_shadow;
};
