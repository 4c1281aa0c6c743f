#pragma once
// A text whose alpha pulses between 0 and 1 to draw attention.
//
// Attributes: those of guiText, speed (alpha per second, 1), color (the
// text's colour; its alpha is replaced by the pulse).
#include "system/gui/guitext.h"

class guiTextUrgent : public guiText {
 public:
  guiTextUrgent(Int id, Engine::iXML* element);
  guiTextUrgent(Int id, Engine::iXML* parent, const String& tag);

  void update(Float dt) override;
  // The next update starts the fall from full opacity.
  void reset() override;

  Float getPulseAlpha() const { return m_alpha; }

 private:
  void readPulse(Engine::iXML* element);

  Float m_speed = 1.0f;
  Float m_alpha = 1.0f;
  Bool m_rising = true;
  UInt m_urgent_color = 0xFFFFFFFFu;
};
