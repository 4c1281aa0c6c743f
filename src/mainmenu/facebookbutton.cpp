/*
 * Gives a social button three sprite sets and a share message read from its layout element, and
 * swaps its out and pressed sprites to one set on request. Set 0 copies the sprites the base
 * button already read, while sets 1 and 2 come from extra children of the button element.
 */
#include "mainmenu/facebookbutton.h"

#include "xml/xml.h"

namespace {

std::unique_ptr<gfxSprite> childSprite(Engine::iXML* parent, const char* tag) {
  Engine::iXML* element = nullptr;
  if (!parent || !parent->getChild(tag, element)) return nullptr;
  return std::make_unique<gfxSprite>(element);
}

// A clone, so each set owns a copy apart from the sprites the button draws and later replaces.
std::unique_ptr<gfxSprite> copyOf(const gfxSprite* sprite) { return sprite ? sprite->clone() : nullptr; }

}  // namespace

cFacebookButton::cFacebookButton(Int id, Engine::iXML* element) : guiButton(id, element) { readExtras(element); }

cFacebookButton::cFacebookButton(Int id, Engine::iXML* parent, const char* name) : guiButton(id, parent, name) {
  Engine::iXML* element = nullptr;
  if (parent && parent->getChild(name, element)) readExtras(element);
}

void cFacebookButton::readExtras(Engine::iXML* element) {
  m_sets[0].out = copyOf(m_out_sprite.get());
  m_sets[0].pressed = copyOf(m_pressed_sprite.get());
  Engine::iXML* states = nullptr;
  if (element && element->getChild("button", states)) {
    m_sets[1].out = childSprite(states, "out2");
    m_sets[1].pressed = childSprite(states, "pressed2");
    m_sets[2].out = childSprite(states, "out3");
    m_sets[2].pressed = childSprite(states, "pressed3");
  }
  m_message.read(element);
}

Bool cFacebookButton::setPressed(Bool) { return true; }

void cFacebookButton::setSpriteSet(Int index) {
  // m_sprite_set starts at kNoSet, so the first call with 0, 1 or 2 always applies; asking again
  // for the set shown does nothing.
  if (index == m_sprite_set || index < 0 || index >= kNoSet) return;
  m_sprite_set = index;
  const SpriteSet& set = m_sets[index];
  if (set.out) m_out_sprite = set.out->clone();
  if (set.pressed) m_pressed_sprite = set.pressed->clone();
  // The sprite shown may have been one just replaced.
  m_current_sprite = m_out_sprite.get();
  updateSprite();
}
