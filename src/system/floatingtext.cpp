/*
 * Holds the rising texts in a vector, each with its own alpha. add wraps a text in the element's
 * prefix and suffix and appends it while the run bound admits it. update fades and lifts the texts
 * and drops faded ones, and draw paints each with the shared font at its alpha.
 */
#include "system/floatingtext.h"

#include <algorithm>

#include "math/convert.h"
#include "xml/xml.h"

cFloatingText::cFloatingText(Engine::iXML* element) : m_font(std::make_unique<gfxFont>(element, "font")) {
  if (!element) return;
  fromString(m_speed, element->getAttribute(L"speed"));
  fromString(m_speed_alpha, element->getAttribute(L"speed_alpha"));
  m_string_before = element->getAttribute(L"string_before");
  m_string_after = element->getAttribute(L"string_after");
}

void cFloatingText::addNumber(Int value, const Vector2& position) {
  // std::to_string gives plain ASCII, so widening char by char is exact: -25 becomes "-25".
  const String digits = std::to_string(value);
  add(WString(digits.begin(), digits.end()), position);
}

void cFloatingText::addText(const char* text, const Vector2& position) { add(utf8ToWide(text), position); }

void cFloatingText::add(WString text, const Vector2& position) {
  if (!m_shown.admits(m_items.size())) return;
  m_items.push_back(Item{1.0f, m_string_before + text + m_string_after, position});
  m_shown.held(m_items.size());
}

void cFloatingText::update(Float dt) {
  for (Item& item : m_items) {
    item.alpha -= m_speed_alpha * dt;
    // With the default speed_alpha of 1, a text fades out over one second.
    if (item.alpha > 0.0f) item.position.y -= m_speed * dt;
  }
  m_items.erase(std::remove_if(m_items.begin(), m_items.end(), [](const Item& i) { return i.alpha <= 0.0f; }),
                m_items.end());
}

void cFloatingText::draw() {
  for (const Item& item : m_items) {
    m_font->setAlpha(item.alpha);
    m_font->drawText(item.position, item.text.c_str());
  }
}
