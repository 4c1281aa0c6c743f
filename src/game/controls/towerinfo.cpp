/*
 * Builds the selected tower's panel from its file: the range sprite and its colours, five upgrade
 * buttons and the repair and sell buttons, all held by one gui manager. setTower works out which
 * upgrades apply and stores them as bits. Each frame, draw turns those bits into visible buttons
 * with an icon and a price, refreshes repair and sell, and places the panel at the tower's screen
 * point, clamped inside the borders. drawRange scales the circle from the attack radius and
 * colours it by whether the tower may stand there.
 */
#include "game/controls/towerinfo.h"

#include <algorithm>

#include "common/gamestate.h"
#include "common/gui/upgradebutton.h"
#include "common/node.h"
#include "common/perks.h"
#include "game/combat/towerbase.h"
#include "game/combat/towersmanager.h"
#include "game/controls/panzoom.h"
#include "game/world/world.h"
#include "log/log.h"
#include "math/color.h"
#include "math/convert.h"
#include "resource/resourcemanager.h"
#include "system/gfxrenderer.h"
#include "system/gfxsprite.h"
#include "system/gui/guimanager.h"
#include "xml/xml.h"

namespace {

// Set by each constructor and cleared only by the panel it points to.
cTowerInfo* g_tower_info = nullptr;

const char* const kFileName = "game/towerinfo.xml";

// The five upgrade buttons in list order, with the node each is built from.
const struct {
  Int id;
  const char* tag;
} kUpgradeButtons[5] = {
    {cTowerInfo::kUpgradeLeft, "btnupgrade_l"},      {cTowerInfo::kUpgradeLeftAlone, "btnupgrade_c"},
    {cTowerInfo::kUpgradeNext, "btnupgrade_c"},      {cTowerInfo::kUpgradeRightAlone, "btnupgrade_c"},
    {cTowerInfo::kUpgradeRight, "btnupgrade_r"},
};

// The index of a button in kUpgradeButtons.
enum UpgradeSlot : UInt { kSlotLeft = 0, kSlotLeftAlone = 1, kSlotNext = 2, kSlotRightAlone = 3, kSlotRight = 4 };

// True in the towers management, where the panel is not drawn and any range counts as good.
Bool managing() { return g_game_state && g_game_state->m_manage_towers; }

Int missionMoney() { return g_game_state ? g_game_state->m_money : 0; }

// A child that the shop has opened.
Bool isOpen(const cNode* node) { return node && node->getMaxSublevel() > 0; }

UInt readColour(Engine::iXML& element, const wchar_t* name) {
  DXColor colour(1.0f, 1.0f, 1.0f, 1.0f);
  fromString(colour, element.getAttribute(name));
  return colour.toARGB();
}

}  // namespace

cTowerInfo::cTowerInfo(const cWorld* world, const cPanZoom* pan_zoom)
    : m_world(world), m_pan_zoom(pan_zoom), m_manager(std::make_unique<guiManager>()) {
  g_tower_info = this;
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  Engine::cXML* document = resources ? resources->getXML(kFileName) : nullptr;
  // Without the file the panel has no range sprite and no buttons.
  if (!document) return;
  m_borders.parse(document->getAttribute(L"border_delta"));
  Engine::iXML* range = nullptr;
  if (document->getChild("range", range) && range) {
    m_range = std::make_unique<gfxSprite>(range);
    // Zeroed first, so unless the attribute gives a positive value the check below puts in 1.
    m_diameter = 0.0f;
    fromString(m_diameter, range->getAttribute(L"diameter"));
    if (m_diameter <= 0.0f) {
      // The circle is scaled by the range over the diameter.
      Engine::logMessage("(WW) %s: the range has no diameter above 0; 1 is used.", kFileName);
      m_diameter = 1.0f;
    }
    m_colour_good = readColour(*range, L"color_good");
    m_colour_wrong = readColour(*range, L"color_wrong");
  }
  Engine::iXML* gui = nullptr;
  if (document->getChild("gui", gui) && gui) {
    for (UInt i = 0; i < 5; ++i) {
      m_upgrades[i] = new cUpgradeButton(kUpgradeButtons[i].id, gui, kUpgradeButtons[i].tag);
      m_manager->add(m_upgrades[i]);
    }
    m_repair = new cPriceButton(kRepair, gui, "btnrepair");
    m_manager->add(m_repair);
    m_sell = new cPriceButton(kSell, gui, "btnsell");
    m_manager->add(m_sell);
  }
  document->release();
}

cTowerInfo::~cTowerInfo() {
  if (g_tower_info == this) g_tower_info = nullptr;
}

cTowerInfo* cTowerInfo::instance() { return g_tower_info; }

// Null when the id is unknown or its widget is not a price button.
cPriceButton* cTowerInfo::getButton(Int id) const { return dynamic_cast<cPriceButton*>(m_manager->findById(id)); }

void cTowerInfo::hideUpgrades() {
  for (cUpgradeButton* button : m_upgrades) m_manager->setVisible(button, false);
}

void cTowerInfo::setTower(cTowerBase* tower) {
  m_tower = tower;
  // Cleared before the null test, so a closed panel keeps no choices.
  m_choices = 0;
  m_branch = -1;
  if (!tower) return;
  hideUpgrades();
  const cNode* node = tower->getNode();
  if (!node) return;
  // Below level 2 the next step is this node's next sublevel, offered only if the node has any.
  if (tower->getLevel() < 2) {
    if (node->getMaxSublevel() > 0) m_choices = kNextLevel;
    return;
  }
  // Past the last sublevel the next step is a child: the hero record's
  // branch when it fixes one, else whichever the shop opened.
  m_branch = tower->getRecord().getDigit(static_cast<UInt>(node->getDepth()));
  if (m_branch == 0 || m_branch == 1) {
    if (isOpen(node->getChild(static_cast<UInt>(m_branch)))) m_choices = kNextLevel;
    return;
  }
  m_branch = -1;
  const Bool left = isOpen(node->getChild(0));
  const Bool right = isOpen(node->getChild(1));
  // Both children open gives the paired left and right buttons, one open gives that side's alone
  // button, and none open gives no choice.
  if (left && right) {
    m_choices = kLeftOfTwo | kRightOfTwo;
  } else if (left) {
    m_choices = kLeftAlone;
  } else if (right) {
    m_choices = kRightAlone;
  }
}

Int cTowerInfo::update(Float dt, Bool* active) {
  if (active) *active = false;
  if (!m_tower) return 0;
  return m_manager->update(dt, active);
}

void cTowerInfo::showUpgrade(cUpgradeButton* button, const cNode* node, UInt sublevel) {
  if (!button || !node) return;
  m_manager->setVisible(button, true);
  button->setIcon(g_perks ? g_perks->getGameIcon(node->getIconName().c_str()) : nullptr);
  // The shown price adds the repair cost: an upgrade of 150 with 30 to repair shows 180.
  button->setPrice(node->getPrice(sublevel) + m_tower->getRepairCost());
}

void cTowerInfo::draw() {
  if (!m_tower || managing()) return;
  // All upgrade buttons are hidden each frame, and then only those the choices allow are shown
  // again while the tower can upgrade.
  hideUpgrades();
  const cNode* node = m_tower->getNode();
  if (node && m_tower->canUpgrade()) {
    if (m_choices & kLeftOfTwo) showUpgrade(m_upgrades[kSlotLeft], node->getChild(0), 0);
    if (m_choices & kLeftAlone) showUpgrade(m_upgrades[kSlotLeftAlone], node->getChild(0), 0);
    if (m_choices & kNextLevel) {
      // Below level 2 it prices the next sublevel; from level 2 it prices the fixed branch's child
      // at sublevel 0.
      if (m_tower->getLevel() < 2) {
        showUpgrade(m_upgrades[kSlotNext], node, m_tower->getLevel() + 1);
      } else if (m_branch == 0 || m_branch == 1) {
        showUpgrade(m_upgrades[kSlotNext], node->getChild(static_cast<UInt>(m_branch)), 0);
      }
    }
    if (m_choices & kRightOfTwo) showUpgrade(m_upgrades[kSlotRight], node->getChild(1), 0);
    if (m_choices & kRightAlone) showUpgrade(m_upgrades[kSlotRightAlone], node->getChild(1), 0);
  }
  const Int repair_cost = m_tower->getRepairCost();
  if (m_repair) {
    m_repair->setPrice(repair_cost);
    // Repair needs at least 1 money and a cost of at least 1.
    m_repair->setEnabled(missionMoney() >= 1 && repair_cost >= 1);
    m_repair->updateSprite();
  }
  if (m_sell) m_sell->setPrice(m_tower->getSellValue());

  Vector2 at = m_tower->getPosition();
  if (m_pan_zoom) m_pan_zoom->worldToScreen(at);
  // Borders are left, right, top, bottom: with a left border of 50, a tower at screen x 20 puts
  // the origin at 50.
  at.x = std::min(std::max(at.x, m_borders[0]), static_cast<Float>(g_screen_width) - m_borders[1]);
  at.y = std::min(std::max(at.y, m_borders[2]), static_cast<Float>(g_screen_height) - m_borders[3]);
  m_origin = at;
  m_manager->setOrigin(at);
  m_manager->draw();
}

void cTowerInfo::drawRange() {
  if (!m_tower || !m_range) return;
  const cNode* node = m_tower->getNode();
  // The sprite's diameter maps to twice the attack radius: a radius of 120 over a diameter of 240
  // gives scale 1.
  m_range_scale = node ? 2.0f * node->getAttackRadius(m_tower->getLevel()) / m_diameter : 0.0f;
  const Vector2 at = m_tower->getPosition();
  Bool good = managing();
  if (!good) {
    const cTowersManager* towers = cTowersManager::instance();
    // Outside management the spot must be buildable and pass the towers manager's free-place test;
    // without a world it is always wrong.
    good = m_world && m_world->isBuildable(at) && (!towers || towers->isPlaceFree(at, m_tower));
  }
  m_range_colour = good ? m_colour_good : m_colour_wrong;
  m_range->setColor(m_range_colour);
  m_range->drawTransformed(at.x, at.y, 0.0f, m_range_scale, m_range_scale);
}

void cTowerInfo::setUpgradeGlow(Bool on) {
  for (cUpgradeButton* button : m_upgrades)
    if (button) button->setGlow(on);
}

void cTowerInfo::setRepairGlow(Bool on) {
  if (m_repair) m_repair->setGlow(on);
}
