/*
 * A one-line edit box. activate registers a static character callback with the input system,
 * passing the box as the instance pointer, and deactivate removes it. Each character goes through
 * onCharacter, which edits a copy of the typed text and commits it through setText; setText also
 * stores it as typed and re-places the cursor. update flips the cursor sign each blink period, and
 * draw shows the cursor only while the sign is positive.
 */
#include "system/gui/guieditbox.h"

#include "input/input.h"
#include "logic/player_name.h"
#include "math/convert.h"
#include "xml/xml.h"

namespace {

constexpr UInt16 kBackspace = 8;
constexpr UInt16 kLineFeed = 10;
constexpr UInt16 kCarriageReturn = 13;

Bool isSurrogate(UInt16 c) { return c >= 0xD800 && c < 0xE000; }

}  // namespace

guiEditBox::guiEditBox(Int id, Engine::iXML* parent, const String& tag) : guiText(id, parent, tag) {
  Engine::iXML* element = nullptr;
  // Without a font nothing more is read: there is no cursor, and onCharacter ignores input.
  if (!m_font || !parent || !parent->getChild(tag, element)) return;
  m_filter = element->getAttribute(L"filter");
  fromString(m_align, element->getAttribute(L"align"));
  Engine::iXML* cursor = nullptr;
  if (element->getChild("cursor", cursor)) {
    m_cursor = std::make_unique<gfxSprite>(cursor);
    Float flash = 0.5f;
    fromString(flash, cursor->getAttribute(L"flash"));
    m_blink.setPeriod(flash);
  }
  placeCursor();
}

guiEditBox::~guiEditBox() { deactivate(); }

void guiEditBox::activate() {
  Engine::iInput* input = Engine::iInput::instance();
  if (!input || !m_font) return;
  // The same function and instance pair is removed in deactivate, which the destructor calls, so
  // input never calls into a destroyed box.
  input->addCharHandler(&guiEditBox::characterHandler, this);
  m_listening = true;
}

void guiEditBox::deactivate() {
  if (!m_listening) return;
  m_listening = false;
  if (Engine::iInput* input = Engine::iInput::instance()) input->removeCharHandler(&guiEditBox::characterHandler, this);
}

void guiEditBox::characterHandler(UInt16 character, void* instance) {
  static_cast<guiEditBox*>(instance)->onCharacter(character);
}

void guiEditBox::onCharacter(UInt16 character) {
  if (!m_font) return;
  WString text = m_typed;
  if (character == kBackspace) {
    if (!text.empty()) text.pop_back();
    // Never half a pair (a text the owner set may hold one).
    if (!text.empty() && isSurrogate(static_cast<UInt16>(text.back())) && text.back() < 0xDC00) text.pop_back();
  } else if (character == kLineFeed || character == kCarriageReturn) {
    // Line breaks change nothing, not even the displayed text.
    return;
  } else if (accepts(character, text)) {
    text.push_back(static_cast<wchar_t>(character));
  }
  setText(text);
}

Bool guiEditBox::accepts(UInt16 character, const WString& text) const {
  if (!Engine::isNameCharacter(character)) return false;
  if (!m_font->hasGlyph(character)) return false;
  if (!m_filter.empty() && m_filter.find(static_cast<wchar_t>(character)) == WString::npos) return false;
  const WString longer = text + static_cast<wchar_t>(character);
  if (!Engine::fitsPlayerName(longer)) return false;
  // The text with the candidate character must still fit the font's box width, measured without
  // line breaks.
  return m_font->measureText(longer.c_str(), false) <= m_font->getSize().x;
}

void guiEditBox::update(Float dt) {
  if (!m_cursor || !m_blink.tick(dt)) return;
  // The sign flips once per flash period, so the cursor is shown for one period and hidden for the
  // next.
  m_cursor_sign = -m_cursor_sign;
  m_blink.restart();
}

void guiEditBox::draw() {
  guiText::draw();
  if (m_cursor && m_cursor_sign > 0.0f) m_cursor->draw();
}

void guiEditBox::setOrigin(const Vector2& origin) {
  guiText::setOrigin(origin);
  placeCursor();
}

void guiEditBox::setPosition(const Vector2& position) {
  guiText::setPosition(position);
  placeCursor();
}

void guiEditBox::setText(const WString& text) {
  m_typed = text;
  guiText::setText(text);
  placeCursor();
}

void guiEditBox::placeCursor() {
  if (!m_cursor || !m_font) return;
  const Float width = m_font->measureText(getText().c_str(), false);
  const Vector2 at = getPosition() + m_origin;
  Float x = at.x;
  // The cursor sits at the text's end. Example: centred text 80 wide puts it 40 right of the
  // position plus origin.
  if (m_align == kAlignCentre) x += width / 2.0f;
  if (m_align == kAlignRight) x += width;
  m_cursor->setPosition(Vector2(x, at.y));
}
