/*
 * Builds the font from the layout element and keeps the widget's own anchor, prefix and suffix
 * beside it. The font holds the shown text, position, colour and box. Without a font every
 * accessor falls back to an empty value and draw does nothing.
 */
#include "system/gui/guitext.h"

#include "math/convert.h"
#include "xml/xml.h"

guiText::guiText(Int id, Engine::iXML* element) : guiObject(id) { load(element); }

guiText::guiText(Int id, Engine::iXML* parent, const String& tag) : guiObject(id) {
  Engine::iXML* element = nullptr;
  if (parent && parent->getChild(tag, element)) load(element);
}

void guiText::load(Engine::iXML* element) {
  if (!element) return;
  // The font reads its own keys from this same element.
  m_font = std::make_unique<gfxFont>(element);
  m_key = element->getAttribute(L"string");
  fromString(m_anchor, element->getAttribute(L"anchor"));
  fromString(m_string_before, element->getAttribute(L"string_before"));
  fromString(m_string_after, element->getAttribute(L"string_after"));
}

void guiText::draw() {
  if (!m_font) return;
  const Vector2* at = m_font->getPosition();
  // The origin is added here, not in drawAt, which takes a finished screen point.
  drawAt(Vector2(at->x + m_origin.x, at->y + m_origin.y));
}

void guiText::drawAt(const Vector2& point) {
  if (!m_font) return;
  // The font's anchor is restored afterwards, so any other user of the font still sees its own
  // anchor.
  const UInt saved = m_font->getAnchor();
  m_font->setAnchor(m_anchor);
  m_font->draw(point);
  m_font->setAnchor(saved);
}

void guiText::setColor(UInt argb) {
  guiObject::setColor(argb);
  if (m_font) m_font->setColor(argb);
}

void guiText::setPosition(const Vector2& position) {
  // The position is held by the font alone, without the origin.
  if (m_font) m_font->setPosition(position);
}

void guiText::setText(const WString& text) {
  if (!m_font) return;
  m_key = text;
  // m_key keeps the untranslated text; the prefix, text and suffix are each translated on their
  // own and then joined.
  m_font->setText(m_font->translate(m_string_before) + m_font->translate(text) + m_font->translate(m_string_after));
}

const WString& guiText::getText() const {
  // A static empty string keeps the returned reference valid when there is no font.
  static const WString kNone;
  return m_font ? m_font->getText() : kNone;
}

Vector2 guiText::getPosition() const { return m_font ? *m_font->getPosition() : Vector2(); }

void guiText::setTextBox(const Vector2& size) {
  if (m_font) m_font->setSize(size);
}

Vector2 guiText::getTextBox() const { return m_font ? m_font->getSize() : Vector2(); }
