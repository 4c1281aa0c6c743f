#pragma once
// A widget that shows one sprite at its position plus the origin; it never
// takes the pointer. The sprite always exists: a missing element leaves it
// empty (logged by the sprite when read from a child).
#include <memory>

#include "system/gfxsprite.h"
#include "system/gui/guiobject.h"

class guiImage : public guiObject {
 public:
  // The sprite is the element itself.
  guiImage(Int id, Engine::iXML* element);
  // The sprite is the first child of the tag.
  guiImage(Int id, Engine::iXML* parent, const String& tag);

  void draw() override;
  void setColor(UInt argb) override;
  void setPosition(const Vector2& position) override { m_sprite->setPosition(position); }
  Int getWidth() const { return m_sprite->getWidth(); }
  gfxSprite& sprite() { return *m_sprite; }

 protected:
  std::unique_ptr<gfxSprite> m_sprite;
};
