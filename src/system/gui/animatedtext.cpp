/*
 * Counts a displayed whole number toward a target. setValue derives a per-second rate so that the
 * remaining distance is covered in m_speed seconds. update advances m_current and snaps it at the
 * target, and show renders the value rounded up. A glow, when present, wraps draw and is advanced
 * in update; only readCounter creates one, and it needs an element.
 */
#include "system/gui/animatedtext.h"

#include <cmath>

#include "math/convert.h"
#include "math/mathutil.h"
#include "xml/xml.h"

namespace {

constexpr Float kGlowColour[3] = {0.5f, 0.9f, 0.5f};

}  // namespace

cAnimatedText::cAnimatedText(Int id, Engine::iXML* parent, const String& tag) : guiText(id, parent, tag) {
  Engine::iXML* element = nullptr;
  // Reads speed and the glow from the tag's child; without one the counter has no glow and keeps
  // speed 1.
  if (parent && parent->getChild(tag, element)) readCounter(element);
}

cAnimatedText::cAnimatedText(Int id, Engine::iXML* element) : guiText(id, element) { readCounter(element); }

void cAnimatedText::readCounter(Engine::iXML* element) {
  if (!element) return;
  fromString(m_speed, element->getAttribute(L"speed"));
  m_glow = std::make_unique<cGlow>(kGlowColour[0], kGlowColour[1], kGlowColour[2]);
}

void cAnimatedText::setValue(Int value, Bool immediate) {
  // A count without time to take would make the rate no number.
  if (immediate || !(m_speed > 0.0f)) {
    m_target = value;
    m_current = static_cast<Float>(value);
    m_rate = 0.0f;
    show();
    return;
  }
  if (value == m_target) return;
  m_target = value;
  // The count starts from the value on display, which is the ceiling. Example: current 10.3 shows
  // 11; target 31 at speed 1 gives a rate of 20 per second.
  m_rate = (static_cast<Float>(m_target) - std::ceil(m_current)) / m_speed;
}

void cAnimatedText::update(Float dt) {
  if (m_glow) m_glow->update(dt);
  if (m_rate == 0.0f) return;
  m_current += m_rate * dt;
  const Float target = static_cast<Float>(m_target);
  // The overshoot is tested in the direction of travel, and the value then snaps so the display
  // ends exactly on the target.
  if ((m_rate > 0.0f && m_current >= target) || (m_rate < 0.0f && m_current <= target)) {
    m_current = target;
    m_rate = 0.0f;
  }
  show();
}

Bool cAnimatedText::isFinished() { return saturateToInt(m_current) == m_target; }

void cAnimatedText::show() {
  // Rounding up means a rising count shows the target as soon as it is within one.
  const String digits = std::to_string(saturateToInt(std::ceil(m_current)));
  setText(WString(digits.begin(), digits.end()));
}

void cAnimatedText::draw() {
  if (m_glow) m_glow->beginDraw();
  guiText::draw();
  if (m_glow) m_glow->endDraw();
}

void cAnimatedText::getScreenPosition(Vector2& out) const { out = getPosition() + m_origin; }

void cAnimatedText::setStringAfter(const WString& text) {
  if (text == m_string_after) return;
  guiText::setStringAfter(text);
  show();
}

void cAnimatedText::setGlow(Bool on) {
  if (m_glow) m_glow->setOn(on);
}
