/*
 * Builds a banner from XML and draws it. load reads an optional caption font and an optional
 * particle emitter, and both constructors start the banner hidden. Each draw tints the sprite and
 * caption with the widget's colour and places caption and emitter relative to the sprite's
 * anchored position, so they move and fade with the picture; reset restarts the emitter.
 */
#include "game/controls/hud/banner.h"

#include "common/emitter.h"
#include "common/explodingmanager.h"
#include "math/convert.h"
#include "system/gfxfont.h"
#include "xml/xml.h"

cBanner::cBanner(Int id, Engine::iXML* root, const char* name) : guiImage(id, root, name) {
  Engine::iXML* element = nullptr;
  // Without the named child nothing more is loaded and the banner is only the image.
  if (root && root->getChild(name, element)) load(element);
  setVisible(false);
}

cBanner::cBanner(Int id, Engine::iXML* element) : guiImage(id, element) {
  load(element);
  setVisible(false);
}

cBanner::~cBanner() = default;

void cBanner::load(Engine::iXML* element) {
  if (!element) return;
  Engine::iXML* child = nullptr;
  if (element->getChild("caption", child)) m_caption = std::make_unique<gfxFont>(element, "caption");
  if (!element->getChild("particle", child)) return;
  fromString(m_delta, child->getAttribute(L"delta"));
  String effect;
  fromString(effect, child->getAttribute(L"name"));
  if (cExplodingManager* effects = cExplodingManager::instance()) m_emitter = effects->createEmitter(effect.c_str());
}

Vector2 cBanner::anchoredPicture() const {
  Vector2 at = *m_sprite->getPosition() + m_origin;
  m_sprite->anchorPoint(at);
  return at;
}

void cBanner::draw() {
  m_sprite->setColor(m_color);
  guiImage::draw();
  if (m_caption) {
    const Vector2 at = anchoredPicture() + *m_caption->getPosition();
    m_caption->setColor(m_color);
    m_caption->draw(at);
  }
  if (m_emitter) {
    const Vector2 at = anchoredPicture() + m_delta;
    m_emitter->setPosition(&at);
    // The emitter's alpha is the colour's top byte over 255, so a top byte of 0x80 gives about
    // 0.5.
    m_emitter->setColorFactor(1.0f, 1.0f, 1.0f, static_cast<Float>(m_color >> 24) / 255.0f);
    m_emitter->draw(-1);
  }
}

void cBanner::reset() {
  if (m_emitter) m_emitter->reset();
}
