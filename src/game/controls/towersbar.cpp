/*
 * Builds the tower bar from its file and runs its per-frame input. The done button and the tip
 * balloon sit in one gui manager, the tower slots in another, and the hero slots in their own
 * object. update gives an open hero dialog all the input; otherwise it handles done, slot presses
 * and hero picks, then the slide, and only when the bar is at rest does it follow a shown tip
 * until release or a drag past hide_length. A press opens the tip and records the type, and the
 * drag reports that type once.
 */
#include "game/controls/towersbar.h"

#include <algorithm>

#include "common/appservices.h"
#include "common/gamestate.h"
#include "common/gui/tooltipback.h"
#include "common/node.h"
#include "common/towershierarchy.h"
#include "game/controls/bar/heroslots.h"
#include "game/controls/bar/towerslot.h"
#include "log/log.h"
#include "math/convert.h"
#include "resource/resourcemanager.h"
#include "system/gui/guibutton.h"
#include "system/gui/guimanager.h"
#include "xml/xml.h"

namespace {

const char* const kFileName = "game/towers_bar.xml";
// Tips and slots read at most this many children.
constexpr UInt kTowerTypes = 4;
// How fast the bar slides, in virtual units a second.
constexpr Float kSlideSpeed = 300.0f;

}  // namespace

cTowersBar::cTowersBar()
    : m_control(std::make_unique<guiManager>()), m_slots(std::make_unique<guiManager>()) {
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  m_document = resources ? resources->getXML(kFileName) : nullptr;
  if (m_document && m_document->getChildCount() == 0) {
    // A missing or broken file reads as an empty document.
    m_document->release();
    m_document = nullptr;
  }
  if (!m_document) return;
  fromString(m_hide_delta, m_document->getAttribute(L"hide_delta"));
  m_done = new guiButton(kDone, m_document, "btndone");
  m_control->add(m_done);
  m_control->setVisible(m_done, false);

  Engine::iXML* list = nullptr;
  if (m_document->getChild("tips", list) && list) {
    for (UInt i = 0; i < std::min(list->getChildCount(), kTowerTypes); ++i) {
      Engine::iXML* tip = nullptr;
      if (!list->getChildAt(i, tip, nullptr) || !tip) continue;
      WString text;
      fromString(text, tip->getAttribute(L"text"));
      m_tip_texts.push_back(text);
    }
  }
  Engine::iXML* tip = nullptr;
  if (m_document->getChild("tip", tip) && tip) {
    fromString(m_tip_delta, tip->getAttribute(L"delta"));
    fromString(m_tip_width, tip->getAttribute(L"width"));
    fromString(m_hide_length, tip->getAttribute(L"hide_length"));
  }
  // The balloon is built even without a tip element, and it starts hidden.
  m_tip = new cToolTipBack(kTip, m_document, "tip");
  m_control->add(m_tip);
  m_control->setVisible(m_tip, false);

  if (m_document->getChild("slots", list) && list) {
    for (UInt i = 0; i < std::min(list->getChildCount(), kTowerTypes); ++i) {
      Engine::iXML* element = nullptr;
      if (!list->getChildAt(i, element, nullptr) || !element) continue;
      // Slot i takes hierarchy tower i and id i + 1, because a slot update of 0 means no press.
      const cNode* root = g_towers_hierarchy ? g_towers_hierarchy->getTower(i) : nullptr;
      if (!root) {
        // Its price and its tower come from the hierarchy.
        Engine::logMessage("(WW) %s: slot %u has no tower type in the hierarchy; it is left out.", kFileName, i);
        continue;
      }
      auto* slot = new cTowerSlot(static_cast<Int>(i) + 1, element);
      slot->setPrice(root->getPrice(0));
      m_slots->add(slot);
    }
  }
  m_hero = std::make_unique<cHeroSlots>(m_document);
}

cTowersBar::~cTowersBar() {
  // The widgets go before the document is released.
  m_hero.reset();
  m_slots.reset();
  m_control.reset();
  if (m_document) m_document->release();
}

cTowerSlot* cTowersBar::getTowerSlot(UInt type) const {
  // Type t has slot id t + 1.
  return dynamic_cast<cTowerSlot*>(m_slots->findById(static_cast<Int>(type) + 1));
}

Bool cTowersBar::getTowerIconPosition(UInt type, Vector2& out) const {
  const cTowerSlot* slot = getTowerSlot(type);
  if (!slot) return false;
  slot->getIconPosition(out);
  return true;
}

Bool cTowersBar::isIdle() const {
  // Idle only at rest, with no tip waiting for a drag and the hero dialog closed.
  return m_motion == kShown && m_idle && (!m_hero || m_hero->isDialogClosed());
}

void cTowersBar::closeTip() {
  m_tip_shown = false;
  m_control->setVisible(m_tip, false);
}

void cTowersBar::setManagement(Bool on) {
  if (g_game_state) g_game_state->m_manage_towers = on;
  m_management = on;
  if (m_hero) m_hero->rebuild();
  closeTip();
  m_control->setVisible(m_done, on);
}

void cTowersBar::loadHeroSlotRecords() {
  if (m_hero) m_hero->loadRecords();
}

void cTowersBar::storeHeroSlotRecords() {
  if (m_hero) m_hero->storeRecords();
}

Bool cTowersBar::updateMotion(Float dt) {
  // Returns whether the bar is still moving, which makes update skip the tip.
  if (m_motion == kShown) return false;
  const Float step = dt * kSlideSpeed;
  const Bool held = isPointerPressed() > 0;
  // Hiding follows the held pointer upward, e.g. 5 units a frame at 60 fps, up to hide_delta; a
  // release turns it back.
  if (m_motion == kHiding) {
    if (held) {
      m_offset += step;
      if (m_offset > m_hide_delta) {
        m_offset = m_hide_delta;
        m_motion = kHidden;
      }
    } else {
      m_motion = kShowing;
    }
  } else if (m_motion == kHidden) {
    if (!held) m_motion = kShowing;
  } else if (m_motion == kShowing) {
    m_offset -= step;
    if (m_offset <= 0.0f) {
      m_offset = 0.0f;
      m_motion = kShown;
    }
  }
  // Moving up is a negative y origin for the tower slots and hero slots; the done button and the
  // tip stay where they are.
  const Vector2 origin(0.0f, -m_offset);
  m_slots->setOrigin(origin);
  if (m_hero) m_hero->setOrigin(origin);
  return true;
}

void cTowersBar::startTip(Int type, const Vector2& point) {
  m_tip->setTarget(point + m_tip_delta, m_tip_width);
  // A type without a tip text shows an empty tip.
  const Bool known = type >= 0 && static_cast<std::size_t>(type) < m_tip_texts.size();
  m_tip->setText(known ? m_tip_texts[static_cast<std::size_t>(type)] : WString());
  m_control->setVisible(m_tip, true);
  m_tip_shown = true;
  // The press point is where the drag distance is measured from.
  isPointerDown(0, &m_press);
  m_pending_type = type;
  m_idle = false;
}

Int cTowersBar::update(Float dt, Bool* from_hero_slot) {
  if (!m_document) return -1;
  if (m_hero && !m_hero->isDialogClosed()) {
    m_hero->update(dt);
    return -1;
  }
  if (m_control->update(dt) == kDone) {
    if (g_game_state) g_game_state->m_manage_towers = false;
    m_management = false;
    if (m_hero) m_hero->rebuild();
    closeTip();
    m_control->setVisible(m_done, false);
    return -1;
  }
  const Bool management = g_game_state && g_game_state->m_manage_towers;
  // Unseen in the management, the tower buttons take no press.
  const Int pressed = management ? 0 : m_slots->update(dt);
  // Hero slots update even in management, where only their pick can start a tip.
  Int picked = m_hero ? m_hero->update(dt) : -1;
  if (updateMotion(dt)) return -1;

  if (m_tip_shown) {
    Vector2 pointer;
    const Bool held = isPointerDown(0, &pointer);
    // With hide_length 5, a pointer 6 units from the press starts the drag.
    const Bool moved = held && (pointer - m_press).getLength() > m_hide_length;
    if (!held || moved) {
      closeTip();
      m_motion = kHiding;
      m_idle = true;
      if (moved) {
        // The source recorded at the press goes out with the type.
        if (from_hero_slot) *from_hero_slot = m_pending_from_hero;
        return m_pending_type;
      }
    }
  }
  Vector2 point;
  if (pressed == 0 || management) {
    if (picked == -1) return -1;
    point = m_hero->getPickPosition();
    m_pending_from_hero = true;
  } else {
    if (const auto* slot = dynamic_cast<const cTowerSlot*>(m_slots->findById(pressed))) slot->getIconPosition(point);
    // A slot press clears the game state's hero drag source.
    if (g_game_state) g_game_state->m_hero_drag_source = 0;
    m_pending_from_hero = false;
    picked = pressed - 1;
  }
  startTip(picked, point);
  return -1;
}

void cTowersBar::draw() {
  // Tower slots are hidden in management, while the hero slots and the controls still draw.
  if (!m_management) m_slots->draw();
  if (m_hero) m_hero->draw();
  m_control->draw();
}
