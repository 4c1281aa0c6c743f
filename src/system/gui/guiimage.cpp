/*
 * Wraps one sprite, drawing it at its own position offset by the origin. A colour set on the image
 * goes to both the base object and the sprite.
 */
#include "system/gui/guiimage.h"

guiImage::guiImage(Int id, Engine::iXML* element) : guiObject(id), m_sprite(std::make_unique<gfxSprite>(element)) {}

guiImage::guiImage(Int id, Engine::iXML* parent, const String& tag)
    : guiObject(id), m_sprite(std::make_unique<gfxSprite>(parent, tag)) {}

void guiImage::draw() {
  const Vector2& at = *m_sprite->getPosition();
  m_sprite->drawAt(at.x + m_origin.x, at.y + m_origin.y);
}

void guiImage::setColor(UInt argb) {
  guiObject::setColor(argb);
  m_sprite->setColor(argb);
}
