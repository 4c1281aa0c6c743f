#pragma once
// A pulse that makes whatever is drawn between beginDraw and endDraw glow:
// texture stage 1 adds the device's texture factor, a colour that swells and
// fades with a sine. Buttons, check boxes, counters and towers use it.
// Each glowing piece costs two renderer flushes a frame.
#include "core/types.h"

namespace Engine {
class iXML;
}

class cGlow {
 public:
  // Off; the colour added at the peak of the pulse, 0..1 each.
  cGlow(Float r, Float g, Float b);
  // "color" (its alpha dropped; 0.5 0.9 0.5 when missing) and "speed".
  explicit cGlow(Engine::iXML* element);
  // A glow still on hands stage 1 back disabled.
  ~cGlow();
  cGlow(const cGlow&) = delete;
  cGlow& operator=(const cGlow&) = delete;

  // On restarts the pulse; off ends the glow on the device at once.
  void setOn(Bool on);
  Bool isOn() const { return m_on; }
  // Advances the pulse and sets the texture factor.
  void update(Float dt);
  void beginDraw();
  void endDraw();

 private:
  void disableStage();

  Bool m_on = false;
  Float m_phase = 0.0f;
  Float m_speed = 3.0f;
  Float m_colour[3];
};
