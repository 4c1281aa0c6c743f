/*
 * Adds a pulse to a check box by bracketing its draw with the glow's stage setup and advancing it
 * each update.
 */
#include "system/gui/glowcheckbox.h"

cGlowCheckBox::cGlowCheckBox(Int id, Engine::iXML* parent, const String& tag)
    : guiCheckBox(id, parent, tag), m_glow(0.5f, 0.9f, 0.5f) {}

void cGlowCheckBox::draw() {
  m_glow.beginDraw();
  guiCheckBox::draw();
  m_glow.endDraw();
}

void cGlowCheckBox::update(Float dt) {
  guiCheckBox::update(dt);
  m_glow.update(dt);
}

void cGlowCheckBox::getScreenPosition(Vector2& out) const {
  gfxSprite* sprite = getCurrentSprite();
  if (!sprite) return;
  Vector2 at = *sprite->getPosition();
  sprite->anchorPoint(at);
  out = at + m_origin;
}
