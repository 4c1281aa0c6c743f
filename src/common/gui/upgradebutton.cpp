/*
 * Draws the icon before the price button so the button paints over it, and only when a current
 * sprite exists; both constructors switch auto-enable on.
 */
#include "common/gui/upgradebutton.h"

cUpgradeButton::cUpgradeButton(Int id, Engine::iXML* element) : cPriceButton(id, element) { m_auto_enable = true; }

cUpgradeButton::cUpgradeButton(Int id, Engine::iXML* parent, const String& tag) : cPriceButton(id, parent, tag) {
  m_auto_enable = true;
}

void cUpgradeButton::draw() {
  if (m_icon && m_current_sprite) {
    const Vector2 at = getAnchoredPosition() + *m_icon->getPosition();
    m_icon->setFrame(m_enabled ? 0 : 1);
    m_icon->drawAt(at.x, at.y);
  }
  cPriceButton::draw();
}
