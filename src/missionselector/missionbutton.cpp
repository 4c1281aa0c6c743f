/*
 * Draws and hit-tests one mission icon at the button's origin plus position, with the shared
 * animation set to the state's frame, and turns a press and release while hovered into a click.
 */
#include "missionselector/missionbutton.h"

#include <string>

#include "math/convert.h"
#include "system/gfxanimation2.h"
#include "system/gfxfont.h"
#include "xml/xml.h"

cMissionButton::cMissionButton(Int id, gfxAnimation2* icon, Int state) : guiObject(id), m_icon(icon), m_state(state) {}

cMissionButton::~cMissionButton() = default;

void cMissionButton::loadNumber(Int index, Engine::iXML* selector) {
  Engine::iXML* element = nullptr;
  // Without a mission_number element the button has no font and draws no number.
  if (!selector || !selector->getChild("mission_number", element) || !element) return;
  fromString(m_number_delta, element->getAttribute(L"delta"));
  m_number = std::make_unique<gfxFont>(element);
  m_number->setText(std::to_wstring(index + 1));
}

void cMissionButton::draw() {
  if (!m_icon) return;
  const Vector2 at = m_origin + m_position;
  m_icon->setFrame(m_state);
  m_icon->drawAt(at.x, at.y);
  if (m_state != kLocked && m_number) m_number->draw(at + m_number_delta);
}

void cMissionButton::reset() {
  m_pressed = false;
  m_hover = false;
}

Bool cMissionButton::hitTest(const Vector2& point) {
  if (m_state == kLocked || !m_icon) return false;
  // The shared icon is moved to this button for the test and put back, since every button uses the
  // same animation.
  const Vector2 saved = *m_icon->getPosition();
  m_icon->setPosition(m_origin + m_position);
  const Bool hit = m_icon->hitTest(point, 1.0f, 0.0f);
  m_icon->setPosition(saved);
  return hit;
}

Bool cMissionButton::setPressed(Bool down) {
  // Off the icon a press or release changes nothing, so m_pressed may stay set until reset.
  if (!m_hover) return false;
  if (m_pressed && !down) {
    m_pressed = false;
    return true;
  }
  m_pressed = down;
  return false;
}
