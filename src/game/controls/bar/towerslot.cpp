/*
 * Each draw works out again whether the button is enabled from the money, a press is reported when
 * it goes down over a hovered button, and every price change rebuilds the disabled price text the
 * same way as the normal one.
 */
#include "game/controls/bar/towerslot.h"

#include <string>

#include "common/gamestate.h"
#include "resource/soundresource.h"
#include "sound/soundmanager.h"
#include "xml/xml.h"

cTowerSlot::cTowerSlot(Int id, Engine::iXML* element)
    : cPriceButton(id, element), m_price_disabled(std::make_unique<gfxFont>(element, "price_disabled")) {
  m_auto_enable = true;
}

cTowerSlot::~cTowerSlot() = default;

void cTowerSlot::draw() {
  if (m_auto_enable) {
    // Without a game state the button counts as unaffordable and is disabled.
    m_enabled = g_game_state && g_game_state->m_money >= m_price;
    updateSprite();
  }
  guiButton::draw();
  gfxFont* font = m_enabled ? m_price_font.get() : m_price_disabled.get();
  if (!m_current_sprite || !font) return;
  const Vector2 at = getAnchoredPosition() + *font->getPosition();
  font->draw(at);
}

Bool cTowerSlot::setPressed(Bool pressed) {
  // Only a hovered button reacts; a release, or a press that is not over it, returns false and
  // leaves m_pressed as it was.
  if (m_hover) {
    m_pressed = pressed;
    if (pressed) {
      Engine::cSoundManager* sound = Engine::cSoundManager::instance();
      if (m_click_sound && sound) sound->play(m_click_sound);
      updateSprite();
      return true;
    }
  }
  updateSprite();
  return false;
}

void cTowerSlot::setPrice(Int price) {
  cPriceButton::setPrice(price);
  if (!m_price_disabled) return;
  // With price 150 the text is the translated prefix, then 150, then the translated suffix, just
  // as for the normal price.
  const std::string digits = std::to_string(m_price);
  m_price_disabled->setText(m_price_disabled->translate(m_price_before) + WString(digits.begin(), digits.end()) +
                            m_price_disabled->translate(m_price_after));
}

void cTowerSlot::getIconPosition(Vector2& out) const {
  if (!m_current_sprite) return;
  out = getAnchoredPosition();
  // A sprite 64 pixels wide moves the point 32 to the right; without a sprite, out is not touched.
  out.x += static_cast<Float>(m_current_sprite->getWidth()) * 0.5f;
}
