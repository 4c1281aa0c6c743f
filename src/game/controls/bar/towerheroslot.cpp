/*
 * A hero slot widget that shows one of up to four tower buttons, chosen by its record's type, or
 * the empty frame when the record holds no tower. The buttons are made once, from the first four
 * children of the bar's slots element, each priced at its hero-tower price. setRecord and
 * setPreview choose which button is drawn, and a preview wins over the stored hero. Drawing the
 * stored hero adds the record node's game and rank icons at the configured offsets.
 */
#include "game/controls/bar/towerheroslot.h"

#include "common/node.h"
#include "common/perks.h"
#include "common/towershierarchy.h"
#include "game/combat/towersmanager.h"
#include "game/controls/bar/towerheroslotpublic.h"
#include "system/gfxanimation2.h"
#include "system/gfxsprite.h"
#include "xml/xml.h"

cTowerHeroSlot::cTowerHeroSlot(Int id, Engine::iXML* slots, const Vector2& rank_icon_delta, const Vector2& rank_delta)
    : guiObject(id), m_rank_icon_delta(rank_icon_delta), m_rank_delta(rank_delta) {
  // The child index is the tower type. A missing child leaves a null button, so button() gives
  // null for that type.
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
  // A type outside 0 to 3, or one without a button, leaves m_hero null, so the slot hit-tests and
  // draws as an empty frame.
  m_hero = record.m_type == -1 ? nullptr : button(record.m_type);
  // A new record drops any preview.
  m_preview = nullptr;
}

void cTowerHeroSlot::setPreview(Int type) { m_preview = button(type); }

void cTowerHeroSlot::setManagement(Bool on) {
  if (m_hero) {
    // The hero button's auto enable is off in management and on in battle; the button is enabled
    // either way.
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
    // The button is given the slot's position here because it is positioned only when tested or
    // drawn. It carries the origin itself, while the background sprite needs origin plus position.
    m_hero->setPosition(m_position);
    return m_hero->hitTest(point);
  }
  if (!m_background) return false;
  m_background->setPosition(m_origin + m_position);
  return m_background->hitTest(point, 1.0f, 0.0f);
}

void cTowerHeroSlot::getIconPosition(Vector2& out) const {
  // With a background the position is shifted by the sprite's anchor point before the origin is
  // added; without one it is just position plus origin.
  out = m_position;
  if (m_background) m_background->anchorPoint(out);
  out = out + m_origin;
}

void cTowerHeroSlot::drawButton(cTowerHeroSlotPublic* shown) {
  shown->setAnchor(m_anchor);
  shown->setPosition(m_position);
  shown->draw();
}

void cTowerHeroSlot::drawNodeIcon(gfxAnimation2* icon, Int frame, const Vector2& at) {
  if (!icon) return;
  // The perk's icons are the ones the battlefield draws in world
  // coordinates: the slot's anchor must not stay on them.
  const UInt anchor = icon->getAnchor();
  icon->setFrame(frame);
  icon->setAnchor(m_anchor);
  icon->drawAt(at.x, at.y);
  icon->setAnchor(anchor);
}

void cTowerHeroSlot::drawNode(const Vector2& point) {
  const cNode* node = cTowersManager::recordNode(m_record);
  // A record of unknown type has no node, so only the button is drawn.
  if (!g_perks || !node) return;
  const char* name = node->getIconName().c_str();
  // The button shows the type's root tower; the node's own tower stands
  // over it, so a stored upgrade is told from its root.
  drawNodeIcon(g_perks->getGameIcon(name), 0, point + m_rank_icon_delta);
  // The rank icon's frame is the record's sublevel, so sublevel 2 shows frame 2.
  drawNodeIcon(g_perks->getRankIcon(name, 0), m_record.m_sublevel, point + m_rank_delta);
}

void cTowerHeroSlot::draw() {
  const Vector2 point = m_origin + m_position;
  // A preview is drawn alone, without the stored node's icons.
  if (m_preview) {
    drawButton(m_preview);
    return;
  }
  if (!m_hero) {
    if (m_background) m_background->drawAt(point.x, point.y);
    return;
  }
  drawButton(m_hero);
  drawNode(point);
}
