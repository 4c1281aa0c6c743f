/*
 * Extends the button with a price text read from its price child and a glow around each draw. With
 * auto-enable on, draw compares the global mission money with the price and refreshes the sprite
 * before the base button draws.
 */
#include "common/gui/pricebutton.h"

#include <string>

#include "common/gamestate.h"
#include "math/convert.h"
#include "xml/xml.h"

namespace {

// No game state counts as no money, so an auto-enabled button whose price is above 0 draws
// disabled.
Int missionMoney() { return g_game_state ? g_game_state->m_money : 0; }

}  // namespace

cPriceButton::cPriceButton(Int id, Engine::iXML* element)
    : guiButton(id, element), m_glow(std::make_unique<cGlow>(0.5f, 0.9f, 0.5f)) {
  loadPrice(element);
}

cPriceButton::cPriceButton(Int id, Engine::iXML* parent, const String& tag)
    : guiButton(id, parent, tag), m_glow(std::make_unique<cGlow>(0.5f, 0.9f, 0.5f)) {
  Engine::iXML* element = nullptr;
  if (parent && parent->getChild(tag, element)) loadPrice(element);
}

cPriceButton::~cPriceButton() = default;

void cPriceButton::loadPrice(Engine::iXML* element) {
  Engine::iXML* price = nullptr;
  if (!element || !element->getChild("price", price)) return;
  m_price_font = std::make_unique<gfxFont>(price);
  fromString(m_price_before, price->getAttribute(L"string_before"));
  fromString(m_price_after, price->getAttribute(L"string_after"));
}

void cPriceButton::setPrice(Int price) {
  // The number has no sign or grouping: 250 shows as the translated before key, then 250, then the
  // translated after key.
  m_price = price > 0 ? price : 0;
  if (!m_price_font) return;
  const std::string digits = std::to_string(m_price);
  m_price_font->setText(m_price_font->translate(m_price_before) + WString(digits.begin(), digits.end()) +
                        m_price_font->translate(m_price_after));
}

void cPriceButton::update(Float dt) {
  guiButton::update(dt);
  m_glow->update(dt);
}

void cPriceButton::draw() {
  m_glow->beginDraw();
  // Checked at every draw, so the enabled state follows the money without the owner calling
  // anything.
  if (m_auto_enable) {
    m_enabled = missionMoney() >= m_price;
    updateSprite();
  }
  guiButton::draw();
  // The price is drawn only while the button has a sprite.
  if (m_current_sprite && m_price_font) {
    const Vector2 at = getAnchoredPosition();
    const Vector2* offset = m_price_font->getPosition();
    m_price_font->draw(Vector2(at.x + offset->x, at.y + offset->y));
  }
  m_glow->endDraw();
}

void cPriceButton::getTopCenter(Vector2& out) const {
  if (!m_current_sprite) return;
  const Vector2* position = m_current_sprite->getPosition();
  const Point hotspot = m_current_sprite->getHotspot();
  // Half the width is cut to whole pixels: a 75-wide sprite gives 37 right of its left edge, which
  // is the position minus the hotspot.
  out = Vector2(position->x - static_cast<Float>(hotspot.x) +
                    static_cast<Float>(static_cast<Int>(static_cast<Float>(m_current_sprite->getWidth()) * 0.5f)),
                position->y - static_cast<Float>(hotspot.y));
  // The point goes through the sprite's anchorPoint, and only then is the button's origin added.
  m_current_sprite->anchorPoint(out);
  out = out + m_origin;
}
