/*
 * Loads a button's sprites, captions, click sound and particle from XML, then tracks hover and
 * press to choose which sprite draws and to report a click. setHover and setPressed both end in
 * updateSprite. setPressed returns true on a release after a press while hovered, and plays the
 * click sound. draw places the particle and captions relative to the current sprite's anchored
 * position, so they follow whichever sprite is current.
 */
#include "system/gui/guibutton.h"

#include "math/convert.h"
#include "resource/resourcemanager.h"
#include "resource/soundresource.h"
#include "sound/soundmanager.h"
#include "xml/xml.h"

namespace {

// A sprite from the child of that tag, or nothing when there is none.
std::unique_ptr<gfxSprite> childSprite(Engine::iXML* parent, const char* tag) {
  Engine::iXML* element = nullptr;
  // Returns null when there is no such child, so load keeps any sprite already held.
  if (!parent->getChild(tag, element)) return nullptr;
  return std::make_unique<gfxSprite>(element);
}

}  // namespace

guiButton::guiButton(Int id, Engine::iXML* element) : guiObject(id) { load(element); }

guiButton::guiButton(Int id, Engine::iXML* parent, const String& tag) : guiObject(id) {
  Engine::iXML* element = nullptr;
  if (parent && parent->getChild(tag, element)) load(element);
}

guiButton::~guiButton() {
  m_captions.clear();
  if (m_click_sound) m_click_sound->release();
}

void guiButton::load(Engine::iXML* element) {
  if (!element) return;
  Engine::iXML* states = nullptr;
  if (element->getChild("button", states)) {
    if (auto sprite = childSprite(states, "out")) {
      m_out_sprite = std::move(sprite);
      // Only the out sprite becomes current at load; without it the current sprite stays null, and
      // draw and hitTest do nothing.
      m_current_sprite = m_out_sprite.get();
    }
    if (auto sprite = childSprite(states, "pressed")) m_pressed_sprite = std::move(sprite);
    if (auto sprite = childSprite(states, "disabled")) m_disabled_sprite = std::move(sprite);
  }
  // Captions are rebuilt on each load: the caption element itself is caption 0, then each of its
  // children in order.
  m_captions.clear();
  Engine::iXML* caption = nullptr;
  if (element->getChild("caption", caption)) {
    m_captions.push_back(std::make_unique<guiText>(0, caption));
    const UInt count = caption->getChildCount();
    for (UInt i = 0; i < count; ++i) {
      Engine::iXML* child = nullptr;
      if (caption->getChildAt(i, child, nullptr) && child) m_captions.push_back(std::make_unique<guiText>(0, child));
    }
  }
  Engine::iXML* sounds = nullptr;
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  if (element->getChild("sounds", sounds) && resources) {
    String name;
    fromString(name, sounds->getAttribute(L"click"));
    // The previous sound is released before being replaced; an empty click name leaves no sound.
    if (m_click_sound) m_click_sound->release();
    m_click_sound = name.empty() ? nullptr : resources->getSound(name);
  }
  Engine::iXML* particle = nullptr;
  if (element->getChild("particle", particle)) {
    String name;
    fromString(name, particle->getAttribute(L"name"));
    fromString(m_particle_delta, particle->getAttribute(L"delta"));
    m_particle = createWidgetEffect(name);
    // The particle is placed at once only when there is a sprite to anchor to; draw moves it again
    // every frame.
    if (m_particle && m_current_sprite) m_particle->setTranslation(getAnchoredPosition() + m_particle_delta);
  }
}

Vector2 guiButton::getAnchoredPosition() const {
  if (!m_current_sprite) return m_origin;
  Vector2 at = *m_current_sprite->getPosition() + m_origin;
  // anchorPoint adjusts the point in place from the sprite's anchor.
  m_current_sprite->anchorPoint(at);
  return at;
}

void guiButton::draw() {
  if (!m_current_sprite) return;
  const Vector2 at = *m_current_sprite->getPosition() + m_origin;
  m_current_sprite->drawAt(at.x, at.y);
  const Vector2 anchored = getAnchoredPosition();
  // The particle is hidden while the disabled sprite is shown.
  if (m_particle && m_current_sprite != m_disabled_sprite.get()) {
    m_particle->setTranslation(anchored + m_particle_delta);
    m_particle->draw();
  }
  for (const auto& caption : m_captions) caption->drawAt(anchored + caption->getPosition());
}

void guiButton::reset() {
  if (m_particle) m_particle->reset();
  m_hover = false;
  m_pressed = false;
}

Bool guiButton::hitTest(const Vector2& point) {
  if (!m_current_sprite) return false;
  const Vector2 own = *m_current_sprite->getPosition();
  // The sprite's hitTest works at its own position, so the origin is added for the test and the
  // position restored afterwards.
  m_current_sprite->setPosition(own + m_origin);
  const Bool hit = m_current_sprite->hitTest(point, 1.0f, 0.0f);
  m_current_sprite->setPosition(own);
  return hit;
}

Bool guiButton::setPressed(Bool pressed) {
  // A click needs a press recorded earlier and a release while still hovered.
  if (m_hover && m_pressed && !pressed) {
    m_pressed = false;
    updateSprite();
    Engine::cSoundManager* sound = Engine::cSoundManager::instance();
    if (m_click_sound && sound) sound->play(m_click_sound);
    return true;
  }
  // While not hovered, the press state is kept, so a press that leaves and returns still clicks on
  // release over the button.
  if (m_hover) m_pressed = pressed;
  updateSprite();
  return false;
}

void guiButton::setHover(Bool hover) {
  m_hover = hover;
  updateSprite();
}

void guiButton::setPosition(const Vector2& position) {
  for (gfxSprite* sprite : {m_out_sprite.get(), m_pressed_sprite.get(), m_disabled_sprite.get()})
    if (sprite) sprite->setPosition(position);
}

void guiButton::setCaption(const WString& text, UInt index) {
  if (index < m_captions.size()) m_captions[index]->setText(text);
}

void guiButton::updateSprite() {
  // A disabled button without a disabled sprite falls through to the hover rules. A hovered,
  // unpressed, enabled button keeps whichever sprite was current.
  if (!m_enabled && m_disabled_sprite) {
    m_current_sprite = m_disabled_sprite.get();
  } else if (!m_hover) {
    m_current_sprite = m_out_sprite.get();
  } else if (m_pressed) {
    m_current_sprite = m_pressed_sprite ? m_pressed_sprite.get() : m_out_sprite.get();
  }
}
