/*
 * Builds the hero slots from the towers bar's hero and slots elements and from the progress. It
 * turns presses into tower picks or slot purchases. rebuild recreates every slot widget from the
 * progress records whenever the records, the slot count or the management flag change. update
 * reports the picked type and stores the drag source in the game state. placeTower moves a
 * battlefield tower's record into a slot and hands the slot's previous record to the towers
 * manager, while loadRecords and storeRecords copy the records to and from m_saved around a
 * mission.
 */
#include "game/controls/bar/heroslots.h"

#include <algorithm>

#include "common/gamestate.h"
#include "common/towershierarchy.h"
#include "game/combat/towerbase.h"
#include "game/combat/towersmanager.h"
#include "game/controls/bar/buyherodlg.h"
#include "game/controls/bar/towerheroslot.h"
#include "log/log.h"
#include "math/convert.h"
#include "system/gfxsprite.h"
#include "system/gui/guibutton.h"
#include "system/gui/guimanager.h"
#include "system/datavalue.h"
#include "xml/xml.h"

namespace {

const char* const kAdditionalKey = "hero_towers_additional";
const char* const kFile = "game/towers_bar.xml";
// Each slot is a record kept for the whole mission and a button on the bar.
constexpr Int kMaxSlots = 64;

Bool managing() { return g_game_state && g_game_state->m_manage_towers; }

// Registered with this object as the void pointer, for the dialog's left button; onClose serves
// the right button.
void onBuy(void* slots) { static_cast<cHeroSlots*>(slots)->buySlot(); }

void onClose(void* slots) { static_cast<cHeroSlots*>(slots)->closeDialog(); }

}  // namespace

cHeroSlots::cHeroSlots(Engine::iXML* document) : m_manager(std::make_unique<guiManager>()) {
  if (document && document->getChild("hero", m_hero) && m_hero) {
    Engine::iXML* dialog = nullptr;
    if (m_hero->getChild("confirmation_dialog", dialog) && dialog) {
      m_dialog = std::make_unique<cBuyHeroDlg>(dialog);
      m_dialog->setLeftCallback(&onBuy, this);
      m_dialog->setRightCallback(&onClose, this);
    } else {
      Engine::logMessage("(EE) game/towers_bar.xml: hero has no confirmation_dialog; no slot can be bought.");
    }
    m_background = std::make_unique<gfxSprite>(m_hero, "slot");
    fromString(m_icons_delta, m_hero->getAttribute(L"icons_delta"));
    fromString(m_rank_icon_delta, m_hero->getAttribute(L"rank_icon_delta"));
    fromString(m_rank_delta, m_hero->getAttribute(L"rank_delta"));
    fromString(m_start_pos, m_hero->getAttribute(L"start_pos"));
    fromString(m_anchor, m_hero->getAttribute(L"anchor"));
    readInRange(*m_hero, L"slots_total", m_slots_total, 0, kMaxSlots, kFile);
    readInRange(*m_hero, L"slots_in_use", m_slots_in_use, 0, kMaxSlots, kFile);
    // Bought slots come on top; neither the data nor a damaged profile may
    // make more slots in use than there are.
    const Int bought = g_game_state ? std::max(g_game_state->getInt(kAdditionalKey, 0), 0) : 0;
    // The counts are clamped so that in use never exceeds total. For example, total 3, in use 1
    // and 5 slots bought gives in use 1 + min(5, 2) = 3.
    m_slots_in_use = std::max(m_slots_in_use, 0);
    m_slots_total = std::max(m_slots_total, m_slots_in_use);
    m_slots_in_use += std::min(bought, m_slots_total - m_slots_in_use);
    Engine::iXML* additional = nullptr;
    if (m_hero->getChild("slot_additional", additional) && additional)
      fromString(m_price, additional->getAttribute(L"price"));
    if (m_dialog) m_dialog->setPrice(m_price);
  }
  // With no slots element m_slots stays null, so the slot widgets get no tower buttons and show
  // only their frame.
  if (!document || !document->getChild("slots", m_slots) || !m_slots) {
    m_slots = nullptr;
    Engine::logMessage("(EE) Slots not defined");
    Engine::logMessage("(EE) %s: no slots element; the hero slots have no tower buttons.", kFile);
  }
  // Sized by the total, so every slot that can come into use has a saved record, at index id - 1.
  m_saved.assign(static_cast<std::size_t>(m_slots_total), HeroSlotRecord());
  rebuild();
}

cHeroSlots::~cHeroSlots() = default;

void cHeroSlots::rebuild() {
  // Cleared first, since each call adds a fresh widget for every slot.
  m_manager->clear();
  if (!g_game_state) return;
  Vector2 at = m_start_pos;
  const Bool management = managing();
  for (Int id = 1; id <= m_slots_in_use; ++id) {
    const HeroSlotRecord record = g_game_state->getHeroSlot(id);
    auto* slot = new cTowerHeroSlot(id, m_slots, m_rank_icon_delta, m_rank_delta);
    slot->setRecord(record);
    slot->setBackground(m_background.get());
    slot->setAnchor(m_anchor);
    slot->setPosition(at);
    slot->setManagement(management);
    m_manager->add(slot);
    // In battle an empty slot is still added but is hidden and takes no room. For example, with
    // start x 0, a step of 50 and records (tower, empty, tower), slot 1 sits at 0, slot 2 is
    // hidden and slot 3 sits at 50.
    if (record.m_type != -1 || management) {
      at = at + m_icons_delta;
    } else {
      slot->setVisible(false);
    }
  }
  // The offer button takes the position after the last slot that advanced.
  if (management && m_slots_total > m_slots_in_use && m_hero) {
    auto* offer = new cHeroTowerSlotAdditional(m_hero);
    offer->setPosition(at);
    m_manager->add(offer);
  }
  m_manager->setOrigin(m_origin);
}

guiObject* cHeroSlots::getWidget(Int id) const { return m_manager->findById(id); }

cTowerHeroSlot* cHeroSlots::getSlot(Int slot) const {
  // Only ids 1 to 99 count as slots. The offer's id 100 and the -1 of "nothing pressed" give null.
  return slot > 0 && slot < kAdditionalSlotId ? dynamic_cast<cTowerHeroSlot*>(m_manager->findById(slot)) : nullptr;
}

void cHeroSlots::draw() {
  m_manager->draw();
  if (m_dialog) m_dialog->draw();
}

Int cHeroSlots::update(Float dt) {
  if (m_dialog && m_dialog->isVisible()) {
    m_dialog->update(dt);
    return -1;
  }
  const Bool management = managing();
  const Int id = m_manager->update(dt);
  // Pressing the offer opens the dialog. getSlot then gives null for its id, so the call returns
  // -1.
  if (management && id == kAdditionalSlotId && m_dialog) m_dialog->setVisible(true);
  cTowerHeroSlot* slot = getSlot(id);
  if (!slot || !g_game_state) return -1;
  slot->getIconPosition(m_pick_position);
  const Int type = slot->getRecord().m_type;
  const UInt price = g_towers_hierarchy && type >= 0 ? g_towers_hierarchy->getHeroTowerPrice(static_cast<UInt>(type)) : 0;
  // In battle the mission money must cover the hero-tower price; in management the price is
  // ignored. The price is 0 when no hierarchy exists.
  if (type < 0 || (!management && g_game_state->m_money < static_cast<Int>(price))) return -1;
  // The slot id is stored negated, so slot 2 is recorded as -2.
  g_game_state->m_hero_drag_source = -id;
  return type;
}

void cHeroSlots::setOrigin(const Vector2& origin) {
  m_origin = origin;
  m_manager->setOrigin(origin);
}

Bool cHeroSlots::isDialogClosed() const { return !m_dialog || !m_dialog->isVisible(); }

void cHeroSlots::loadRecords() {
  if (!g_game_state) return;
  // Only the slots in use are copied; the other saved entries are left as they are.
  for (Int id = 1; id <= m_slots_in_use; ++id) m_saved[static_cast<std::size_t>(id - 1)] = g_game_state->getHeroSlot(id);
}

void cHeroSlots::storeRecords() {
  if (!g_game_state) return;
  for (Int id = 1; id <= m_slots_in_use; ++id) g_game_state->setHeroSlot(id, m_saved[static_cast<std::size_t>(id - 1)]);
  rebuild();
}

Bool cHeroSlots::placeTower(cTowerBase* tower, const Vector2& point) {
  if (!managing() || !tower || !g_game_state) return false;
  for (Int id = 1; id <= m_slots_in_use; ++id) {
    cTowerHeroSlot* slot = getSlot(id);
    if (!slot || !slot->hitTest(point)) continue;
    // Both records are read before restoreHeroTower puts the slot's previous hero on the field in
    // place of the tower. Only then does the slot take the tower's record.
    const HeroSlotRecord stored = tower->getRecord();
    const HeroSlotRecord previous = slot->getRecord();
    if (cTowersManager* towers = cTowersManager::instance()) towers->restoreHeroTower(tower, previous);
    g_game_state->setHeroSlot(id, stored);
    rebuild();
    // Stays set for the rest of this object's life, as read by wasTowerStored.
    m_stored = true;
    return true;
  }
  return false;
}

Bool cHeroSlots::highlightDropTarget(const cTowerBase* tower, const Vector2& point) {
  Bool hit = false;
  const Int type = tower ? tower->getType() : -1;
  for (Int id = 1; id <= m_slots_in_use; ++id) {
    cTowerHeroSlot* slot = getSlot(id);
    if (!slot) continue;
    // Only the first visible slot under the point previews the tower. Every other slot is reset to
    // -1 and shows its own hero.
    const Bool here = !hit && slot->isVisible() && slot->hitTest(point);
    slot->setPreview(here ? type : -1);
    hit = hit || here;
  }
  return hit;
}

Bool cHeroSlots::getFirstSlotPosition(Vector2& out) const {
  const cTowerHeroSlot* slot = getSlot(1);
  if (!slot) return false;
  slot->getIconPosition(out);
  return true;
}

void cHeroSlots::buySlot() {
  // With too few stars nothing is paid and the dialog stays open.
  if (!g_game_state || g_game_state->m_stars < m_price) return;
  g_game_state->setStars(g_game_state->m_stars - m_price);
  // The bought count is saved in the progress, so later constructions add this slot on top of
  // slots_in_use.
  g_game_state->setInt(kAdditionalKey, g_game_state->getInt(kAdditionalKey, 0) + 1);
  // Capped at the total, even if the progress count goes higher.
  m_slots_in_use = std::min(m_slots_in_use + 1, m_slots_total);
  rebuild();
  closeDialog();
}

void cHeroSlots::closeDialog() {
  if (m_dialog) m_dialog->setVisible(false);
}
