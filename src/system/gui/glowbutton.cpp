/*
 * Adds a pulse to a button by bracketing the button's draw with the glow's stage setup and
 * advancing it each update.
 */
#include "system/gui/glowbutton.h"

cGlowButton::cGlowButton(Int id, Engine::iXML* parent, const String& tag)
    : guiButton(id, parent, tag), m_glow(0.5f, 0.9f, 0.5f) {}

void cGlowButton::draw() {
  m_glow.beginDraw();
  guiButton::draw();
  m_glow.endDraw();
}

void cGlowButton::update(Float dt) {
  guiButton::update(dt);
  m_glow.update(dt);
}

void cGlowButton::getScreenPosition(Vector2& out) const {
  gfxSprite* sprite = getCurrentSprite();
  if (!sprite) return;
  Vector2 at = *sprite->getPosition();
  sprite->anchorPoint(at);
  out = at + m_origin;
}
