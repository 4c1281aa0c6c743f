/*
 * Keeps a list of fading sprites and a cache of templates built from the file. add finds or builds
 * the name's template and copies its shared sprite and fade speed into a new item. update lowers
 * each item's alpha by speed times the step and drops the item at zero, and draw paints what is
 * left. Templates live as long as the manager, so items can point at their sprites.
 */
#include "common/dissolvingmanager.h"

#include <limits>

#include "files/file_manager.h"
#include "log/log.h"
#include "resource/resourcemanager.h"
#include "system/datavalue.h"
#include "system/gfxsprite.h"
#include "xml/xml.h"

// Without the file or either service, m_root stays null and m_max_count keeps its default.
cDissolvingManager::cDissolvingManager() {
  Engine::iFileManager* files = Engine::iFileManager::instance();
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  if (!files || !resources || !files->fileExists(kFileName)) {
    Engine::logMessage("(EE) file '%s' not found", kFileName);
    return;
  }
  m_root = resources->getXML(kFileName);
  if (m_root) readInRange(*m_root, L"max_count", m_max_count, 0u, kMaxCount, kFileName);
}

// Items hold raw pointers to the templates' sprites, so the items go first.
cDissolvingManager::~cDissolvingManager() {
  clear();
  m_templates.clear();
  if (m_root) m_root->release();
}

// Names with no element are not cached, so each add with such a name searches the file again.
// Entries of a std::map keep their address when others are added, which lets items keep the sprite
// pointer.
const cDissolvingManager::Template* cDissolvingManager::findTemplate(const String& name) {
  const auto found = m_templates.find(name);
  if (found != m_templates.end()) return &found->second;
  Engine::iXML* element = nullptr;
  if (!m_root || !m_root->getChild(name, element) || !element) return nullptr;
  Float timeout = kDefaultTimeout;
  readInRange(*element, L"timeout", timeout, 0.0f, kMaxTimeout, kFileName);
  Template made;
  made.sprite = std::make_unique<gfxSprite>(element);
  if (timeout > 0.0f) {
    // Alpha falls from 1 at speed units a second: a timeout of 3 gives about 0.333, so the sprite
    // is gone after 3 seconds.
    made.speed = 1.0f / timeout;
  } else {
    // A sprite that may not last goes at the first step.
    Engine::logMessage("(WW) %s: '%s' has a timeout of %g seconds; it disappears at once.", kFileName, name.c_str(),
                       static_cast<Double>(timeout));
    made.speed = std::numeric_limits<Float>::max();
  }
  return &m_templates.emplace(name, std::move(made)).first->second;
}

void cDissolvingManager::add(const Vector2& position, Float angle, const String& name) {
  if (!m_root || m_items.size() >= m_max_count) return;
  const Template* made = findTemplate(name);
  if (!made) return;
  cDissolving item;
  item.sprite = made->sprite.get();
  item.speed = made->speed;
  item.position = position;
  item.angle = angle;
  m_items.push_back(item);
}

void cDissolvingManager::update(Float dt) {
  // Because removal moves the last item into the freed slot, items do not keep the order they were
  // added in.
  for (std::size_t i = 0; i < m_items.size();) {
    cDissolving& item = m_items[i];
    item.alpha -= dt * item.speed;
    if (item.alpha <= 0.0f) {
      // The last item takes the slot, which is looked at again.
      item = m_items.back();
      m_items.pop_back();
    } else {
      ++i;
    }
  }
}

void cDissolvingManager::draw() {
  for (const cDissolving& item : m_items) {
    // Items of one name share a sprite, so its alpha is set again just before each item is drawn.
    item.sprite->setAlpha(item.alpha);
    item.sprite->drawTransformed(item.position.x, item.position.y, item.angle, 1.0f, 0.0f);
  }
}

void cDissolvingManager::clear() { m_items.clear(); }
