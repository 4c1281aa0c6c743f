/*
 * Forwards the position and the anchor to the sprite shown now, and does nothing while there is
 * none.
 */
#include "game/controls/bar/towerheroslotpublic.h"

void cTowerHeroSlotPublic::setPosition(const Vector2& position) {
  if (m_current_sprite) m_current_sprite->setPosition(position);
}

void cTowerHeroSlotPublic::setAnchor(UInt anchor) {
  if (m_current_sprite) m_current_sprite->setAnchor(anchor);
}
