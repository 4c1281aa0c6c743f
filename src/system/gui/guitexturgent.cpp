/*
 * Moves alpha up or down by m_speed per second on each update, turning back at 0 and 1. It writes
 * the result into the alpha byte of the layout colour on the font.
 */
#include "system/gui/guitexturgent.h"

#include "math/convert.h"
#include "math/mathutil.h"
#include "system/datavalue.h"
#include "xml/xml.h"

namespace {

// Faster than this the pulse is a flicker, not a pulse.
constexpr Float kMaxSpeed = 1000.0f;

}  // namespace

guiTextUrgent::guiTextUrgent(Int id, Engine::iXML* element) : guiText(id, element) { readPulse(element); }

guiTextUrgent::guiTextUrgent(Int id, Engine::iXML* parent, const String& tag) : guiText(id, parent, tag) {
  Engine::iXML* element = nullptr;
  if (parent && parent->getChild(tag, element)) readPulse(element);
}

void guiTextUrgent::readPulse(Engine::iXML* element) {
  if (!element) return;
  readInRange(*element, L"speed", m_speed, 0.0f, kMaxSpeed, element->getFileName().c_str());
  // Opaque white unless the layout gives a color.
  DXColor colour(1.0f, 1.0f, 1.0f, 1.0f);
  fromString(colour, element->getAttribute(L"color"));
  m_urgent_color = colour.toARGB();
}

void guiTextUrgent::update(Float dt) {
  if (m_rising) {
    // With speed 1 and dt 0.25, alpha goes from 0.5 to 0.75; a step past 1 is held at 1 and turns
    // the pulse downward.
    m_alpha += m_speed * dt;
    if (m_alpha >= 1.0f) {
      m_alpha = 1.0f;
      m_rising = false;
    }
  } else {
    m_alpha -= m_speed * dt;
    if (m_alpha <= 0.0f) {
      m_alpha = 0.0f;
      m_rising = true;
    }
  }
  // Scaled to 0..255 and shifted into the top byte, replacing the colour's own alpha.
  const UInt alpha = static_cast<UInt>(saturateToInt(m_alpha * 255.0f));
  if (m_font) m_font->setColor((m_urgent_color & 0x00FFFFFFu) | alpha << 24);
}

void guiTextUrgent::reset() {
  // Rising with alpha already at 1 makes the next update reach the cap at once and switch to
  // falling.
  m_rising = true;
  m_alpha = 1.0f;
}
