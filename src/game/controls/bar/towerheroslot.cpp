#include "game/controls/bar/towerheroslot.h"

#include "common/node.h"
#include "common/perks.h"
#include "common/towershierarchy.h"
#include "game/combat/towersmanager.h"
#include "game/controls/bar/towerheroslotpublic.h"
#include "system/gfxanimation2.h"
#include "system/gfxsprite.h"
#include "xml/xml.h"

cTowerHeroSlot::cTowerHeroSlot(Int id, Engine::iXML* slots, const Vector2& rank_delta)
    : guiObject(id), m_rank_delta(rank_delta) {
  for (UInt type = 0; type < 4 && slots; ++type) {
    Engine::iXML* element = nullptr;
    if (!slots->getChildAt(type, element, nullptr) || !element) continue;
    m_buttons[type] = std::make_unique<cTowerHeroSlotPublic>(id, element);
    const UInt price = g_towers_hierarchy ? g_towers_hierarchy->getHeroTowerPrice(type) : 0;
    m_buttons[type]->setPrice(static_cast<Int>(price));
  }
}

cTowerHeroSlot::~cTowerHeroSlot() = default;

cTowerHeroSlotPublic* cTowerHeroSlot::button(Int type) const {
  return type >= 0 && type < 4 ? m_buttons[type].get() : nullptr;
}

void cTowerHeroSlot::setRecord(const HeroSlotRecord& record) {
  m_record = record;
  m_hero = record.m_type == -1 ? nullptr : button(record.m_type);
  m_preview = nullptr;
}

void cTowerHeroSlot::setPreview(Int type) { m_preview = button(type); }

void cTowerHeroSlot::setManagement(Bool on) {
  if (m_hero) {
    m_hero->setAutoEnable(!on);
    m_hero->setEnabled(true);
  }
  setEnabled(true);
}

void cTowerHeroSlot::setAnchor(UInt anchor) {
  m_anchor = anchor;
  if (m_background) m_background->setAnchor(anchor);
  for (const auto& b : m_buttons)
    if (b) b->setAnchor(anchor);
}

void cTowerHeroSlot::setOrigin(const Vector2& origin) {
  guiObject::setOrigin(origin);
  for (const auto& b : m_buttons)
    if (b) b->setOrigin(origin);
}

void cTowerHeroSlot::setPrice(Int price) {
  if (m_hero) m_hero->setPrice(price);
}

Bool cTowerHeroSlot::setPressed(Bool pressed) { return m_hero ? m_hero->setPressed(pressed) : false; }

void cTowerHeroSlot::setHover(Bool hover) {
  guiObject::setHover(hover);
  if (m_hero) m_hero->setHover(hover);
}

Bool cTowerHeroSlot::hitTest(const Vector2& point) {
  if (m_hero) {
    m_hero->setPosition(m_position);
    return m_hero->hitTest(point);
  }
  if (!m_background) return false;
  m_background->setPosition(m_origin + m_position);
  return m_background->hitTest(point, 1.0f, 0.0f);
}

void cTowerHeroSlot::getIconPosition(Vector2& out) const {
  out = m_position;
  if (m_background) m_background->anchorPoint(out);
  out = out + m_origin;
}

void cTowerHeroSlot::drawButton(cTowerHeroSlotPublic* shown) {
  shown->setAnchor(m_anchor);
  shown->setPosition(m_position);
  shown->draw();
}

void cTowerHeroSlot::drawRank(const Vector2& point) {
  const cNode* node = cTowersManager::recordNode(m_record);
  gfxAnimation2* rank = g_perks && node ? g_perks->getRankIcon(node->getIconName().c_str(), 0) : nullptr;
  if (!rank) return;
  // The icon is the one the battlefield draws over its towers of the same
  // node, in world coordinates: the slot's anchor must not stay on it.
  const UInt anchor = rank->getAnchor();
  rank->setFrame(m_record.m_sublevel);
  rank->setAnchor(m_anchor);
  rank->drawAt(point.x + m_rank_delta.x, point.y + m_rank_delta.y);
  rank->setAnchor(anchor);
}

void cTowerHeroSlot::draw() {
  const Vector2 point = m_origin + m_position;
  if (m_preview) {
    drawButton(m_preview);
    return;
  }
  if (!m_hero) {
    if (m_background) m_background->drawAt(point.x, point.y);
    return;
  }
  drawButton(m_hero);
  drawRank(point);
}
