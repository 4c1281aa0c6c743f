/*
 * Builds one tab's widgets: its background, one image per tower_type child, and one level button
 * per node of the tower type's tree, numbered in pre-order. Each button's level is restored from
 * the profile when it is created, and buySelected writes the level back after a purchase, so the
 * profile and the nodes' max sublevels move together. isBranchComplete reads only the profile,
 * which is why a purchase stores the new level before testing the tree. A tab starts hidden with
 * its fades already finished; setVisible and update then track which button is selected.
 */
#include "shop/page_tower_sub.h"

#include "common/gamestate.h"
#include "common/gui/notification.h"
#include "common/node.h"
#include "common/profilekeys.h"
#include "common/towershierarchy.h"
#include "log/log.h"
#include "shop/towerlevelbutton.h"
#include "system/gui/guiimagebackground.h"
#include "system/gui/guimanager.h"
#include "xml/xml.h"

namespace {

// Notification 5 + type: the whole upgrade tree of that type bought.
constexpr Int kTreeBoughtNotification = 5;
// The update that lets the hidden tab's fades finish at once.
constexpr Float kSettleTime = 1000.0f;

}  // namespace

cPageTowerSub::cPageTowerSub(Int tower_type, Engine::iXML* tab, const Vector2* origin)
    : m_tower_type(tower_type), m_widgets(std::make_unique<guiManager>()) {
  m_widgets->add(new guiImageBackground(kBackground, tab, "background"));
  Engine::iXML* type_images = nullptr;
  if (tab && tab->getChild("tower_type", type_images) && type_images) {
    const UInt count = type_images->getChildCount();
    for (UInt i = 0; i < count; ++i) {
      Engine::iXML* image = nullptr;
      // Every type image shares id 2.
      if (type_images->getChildAt(i, image, nullptr) && image) m_widgets->add(new guiImageBackground(kTowerType, image));
    }
  }
  Engine::iXML* towers = nullptr;
  if (tab && tab->getChild("towers", towers) && towers) {
    cNode* root = g_towers_hierarchy ? g_towers_hierarchy->getTower(static_cast<UInt>(tower_type)) : nullptr;
    if (!root)
      Engine::logMessage("(EE) 'shop/shop.xml': tab %d has no tower type in the towers hierarchy; it has no levels.",
                         tower_type);
    // With no root this adds nothing, and the tab keeps zero buttons.
    addLevelButtons(root, towers);
    for (cTowerLevelButton* button : m_buttons) button->loadExtras(tab);
  }
  if (origin) m_widgets->setOrigin(*origin);
  // Whatever fades deactivation starts, the 1000 s update ends them at once: a button fading at 5
  // per second loses 5000 alpha and rests at 0 before the tab is first shown.
  m_widgets->deactivate();
  m_widgets->update(kSettleTime);
}

cPageTowerSub::~cPageTowerSub() = default;

Int cPageTowerSub::storedLevel(Int number) const {
  return g_game_state ? g_game_state->getInt(formatProfileKey(kKeyTowerMaxSublevel, m_tower_type, number), -1) : -1;
}

void cPageTowerSub::storeLevel(Int number, Int level) const {
  if (g_game_state) g_game_state->setInt(formatProfileKey(kKeyTowerMaxSublevel, m_tower_type, number), level);
}

void cPageTowerSub::addLevelButtons(cNode* node, Engine::iXML* towers) {
  if (!node) return;
  const Int number = m_level_count;
  // The id is the node number + 3, so the root (number 0) gets id 3; only the root is built as a
  // root button, which never fades.
  auto* button = new cTowerLevelButton(number + kFirstLevel, node, towers, node->getIconName().c_str(), number == 0);
  Int level = storedLevel(number);
  // A root with no stored level starts at 1; every other missing level stays -1, not available.
  if (number == 0 && level < 0) level = 1;
  button->setLevel(level, false);
  m_widgets->add(button);
  m_buttons.push_back(button);
  // The count is raised before recursing, so the children take the next numbers: child 0's whole
  // subtree comes before child 1's.
  m_level_count = number + 1;
  addLevelButtons(node->getChild(0), towers);
  addLevelButtons(node->getChild(1), towers);
}

cTowerLevelButton* cPageTowerSub::getButton(Int number) const {
  return number >= 0 && number < static_cast<Int>(m_buttons.size()) ? m_buttons[static_cast<std::size_t>(number)]
                                                                     : nullptr;
}

cTowerLevelButton* cPageTowerSub::getSelectedButton() const { return getButton(m_selected_level); }

void cPageTowerSub::setVisible(Bool visible) {
  if (visible == m_visible) return;
  m_visible = visible;
  // Any change of visibility puts the selection back on the root, and showing the tab selects
  // button 0.
  m_selected_level = 0;
  if (visible)
    m_widgets->activate();
  else
    m_widgets->deactivate();
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    m_widgets->setEnabled(static_cast<Int>(i) + kFirstLevel, visible);
    m_buttons[i]->setSelected(i == 0 && visible);
  }
}

Bool cPageTowerSub::update(Float dt) {
  const Int id = m_widgets->update(dt);
  // Ids below 3 (no result, background, type image) and ids past the last button map to no button
  // and change nothing.
  if (!getButton(id - kFirstLevel)) return false;
  m_selected_level = id - kFirstLevel;
  for (std::size_t i = 0; i < m_buttons.size(); ++i)
    m_buttons[i]->setSelected(static_cast<Int>(i) == m_selected_level);
  return true;
}

void cPageTowerSub::draw() { m_widgets->draw(); }

void cPageTowerSub::setOrigin(const Vector2& origin) { m_widgets->setOrigin(origin); }

Bool cPageTowerSub::buySelected() {
  cTowerLevelButton* button = getSelectedButton();
  cNode* node = button ? button->getNode() : nullptr;
  if (!node || !g_game_state) return false;
  const Int level = node->getMaxSublevel();
  // A complete node can't be bought; levels 0 to 2 cost the price of sublevel level, e.g. a node
  // at 1 pays getShopPrice(1) and moves to 2.
  if (level >= cTowerLevelButton::kComplete) return false;
  const Int price = node->getShopPrice(static_cast<UInt>(level) % 3);
  if (g_game_state->m_stars < price) return false;
  g_game_state->setStars(g_game_state->m_stars - price);
  // With effects on, the purchase effect plays at the new rank icon.
  button->setLevel(level + 1, true);
  storeLevel(m_selected_level, level + 1);
  // The third sublevel opens both children: each one gets the unlock effect and level 0, both in
  // its node and in the profile.
  if (level + 1 == cTowerLevelButton::kComplete) {
    for (UInt i = 0; i < 2; ++i) {
      const cNode* child = node->getChild(i);
      if (!child) continue;
      if (cTowerLevelButton* child_button = getButton(child->getShopButtonId() - kFirstLevel)) child_button->unlock();
      storeLevel(child->getShopButtonId() - kFirstLevel, 0);
    }
    const cNode* root = g_towers_hierarchy ? g_towers_hierarchy->getTower(static_cast<UInt>(m_tower_type)) : nullptr;
    // This runs after every storeLevel above because isBranchComplete reads the profile, so the
    // node just completed already counts.
    if (isBranchComplete(root))
      if (cNotification* notification = g_game_state->getNotification())
        notification->show(kTreeBoughtNotification + m_tower_type);
  }
  return true;
}

Bool cPageTowerSub::isBranchComplete(const cNode* node) const {
  if (!node) return true;
  // A node counts only when its profile value is exactly 3; an absent value reads as -1.
  if (storedLevel(node->getShopButtonId() - kFirstLevel) != cTowerLevelButton::kComplete) return false;
  // A node with no children reaches the null case twice, so it is complete as soon as its own
  // value is 3.
  const Bool first = isBranchComplete(node->getChild(0));
  const Bool second = isBranchComplete(node->getChild(1));
  return first && second;
}
