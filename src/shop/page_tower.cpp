/*
 * Builds the shop's tower page from the page_towers element and keeps its information widgets in
 * step with the tab shown. The constructor puts six widgets into one guiManager, creates one
 * cPageTowerSub per child of pages, and then may offer the tutorial hint. selectTab shows one tab
 * and calls refresh, which reads the selected node's max sublevel to fill the texts, price, rank
 * icon and availability note. update forwards time to every tab, and on a buy click it lets the
 * tab spend stars, then refreshes and saves the profile.
 */
#include "shop/page_tower.h"

#include <algorithm>

#include "common/appservices.h"
#include "common/gamestate.h"
#include "common/gui/notification.h"
#include "common/gui/pricebutton.h"
#include "common/gui/tooltip.h"
#include "common/node.h"
#include "common/towershierarchy.h"
#include "common/tutorialmanager.h"
#include "log/log.h"
#include "shop/page_tower_sub.h"
#include "shop/towerlevelbutton.h"
#include "shop/towerstars.h"
#include "system/gui/animatedtext.h"
#include "system/gui/guimanager.h"
#include "system/gui/guitext.h"
#include "xml/xml.h"

namespace {

// Notification 9: every upgrade of the shop bought.
constexpr Int kEverythingBoughtNotification = 9;

// Yields zero stars when there is no game state, so callers need no null check of their own.
Int stars() { return g_game_state ? g_game_state->m_stars : 0; }

}  // namespace

cPageTower::cPageTower(Engine::iXML* shop, const Vector2* origin) : m_widgets(std::make_unique<guiManager>()) {
  Engine::iXML* page = nullptr;
  // Without the page element every widget pointer stays null and no tab is built; refresh then
  // returns early because it finds no tab.
  if (shop && shop->getChild("page_towers", page) && page) {
    m_money = new cAnimatedText(0, page, "info_money");
    m_title = new guiText(0, page, "info_title");
    m_description = new guiText(0, page, "info_description");
    m_unavailable = new guiText(0, page, "info_unavailable");
    m_buy = new cPriceButton(kBuy, page, "btn_buy_tower");
    m_rank_stars = new cTowerStars(0, page, "info_stars");
    for (guiObject* widget : std::initializer_list<guiObject*>{m_money, m_title, m_description, m_unavailable, m_buy,
                                                                m_rank_stars})
      m_widgets->add(widget);
    Engine::iXML* pages = nullptr;
    if (page->getChild("pages", pages) && pages) {
      const UInt count = pages->getChildCount();
      for (UInt i = 0; i < count; ++i) {
        Engine::iXML* tab = nullptr;
        // A child that can't be read is skipped, but i still advances, so a tab's tower type
        // follows its child's position, not the count of tabs built.
        if (pages->getChildAt(i, tab, nullptr) && tab)
          m_tabs.push_back(std::make_unique<cPageTowerSub>(static_cast<Int>(i), tab, origin));
      }
    }
    if (origin) m_widgets->setOrigin(*origin);
  }
  offerHint();
}

cPageTower::~cPageTower() {
  m_tabs.clear();
  if (iTutorialManager* tutorial = getTutorialManager()) tutorial->removeStep(static_cast<Int>(kShopStep));
  m_widgets.reset();
}

void cPageTower::offerHint() {
  iTutorialManager* tutorial = getTutorialManager();
  // The hint needs a buy button, more than 45 stars (46 qualifies, 45 does not) and a tutorial
  // that accepts the shop step; otherwise nothing glows and no tip is queued.
  if (!m_buy || stars() <= kHintStars || !tutorial || !tutorial->createStep(kShopStep)) return;
  Vector2 point;
  m_buy->getTopCenter(point);
  m_buy->setGlow(true);
  if (g_tool_tip) g_tool_tip->queueTip(kShopTip, point, false);
}

void cPageTower::selectTab(UInt index) {
  if (index >= m_tabs.size()) return;
  m_current_tab = index;
  // Only the chosen tab is visible; a tab whose visibility changes also has its selection put back
  // on the root.
  for (UInt i = 0; i < m_tabs.size(); ++i) m_tabs[i]->setVisible(i == m_current_tab);
  refresh();
  // A zero-length update passes the new state through the tabs and widgets without advancing any
  // fade.
  update(0.0f);
}

void cPageTower::refresh() {
  cPageTowerSub* tab = getTab(m_current_tab);
  cTowerLevelButton* button = tab ? tab->getSelectedButton() : nullptr;
  cNode* node = button ? button->getNode() : nullptr;
  if (!node) {
    if (tab) Engine::logMessage("(EE) 'shop/shop.xml': tab %u has no node to show.", m_current_tab);
    return;
  }
  const Int level = node->getMaxSublevel();
  m_title->setText(button->getTitle());
  // The description index follows the level: -1 and 0 use 0, 1 uses 1, 2 and 3 use 2.
  m_description->setText(button->getDescription(level >= cTowerLevelButton::kComplete ? 2 : std::max(level, 0)));
  // For levels 0 to 2 the remainder is the level itself, which is the price of the next sublevel;
  // a complete node (3) yields 0, but its buy button is hidden below.
  m_buy->setPrice(node->getShopPrice(static_cast<UInt>(level) % 3));
  m_buy->setEnabled(level >= 0);
  m_money->setValue(stars(), true);
  m_widgets->setVisible(m_buy, level < cTowerLevelButton::kComplete);
  m_widgets->setVisible(m_unavailable, level == -1);
  // A complete node has no sublevel to buy and shows no rank icon.
  m_rank_stars->setRange(node, std::max(level, 0), level < cTowerLevelButton::kComplete ? 1 : 0);
}

Bool cPageTower::update(Float dt) {
  for (const auto& tab : m_tabs)
    if (tab->update(dt)) refresh();
  const Int id = m_widgets->update(dt);
  // Any nonzero widget result clears the hint's glow, not only a buy click.
  if (id != 0 && m_buy) m_buy->setGlow(false);
  if (id != kBuy) return false;
  if (g_tool_tip) g_tool_tip->cancelTip(static_cast<Int>(kShopTip));
  cPageTowerSub* tab = getTab(m_current_tab);
  // A refused purchase returns true, which the header describes as a click that bought nothing.
  if (!tab || !tab->buySelected()) return true;
  if (isEverythingBought())
    if (cNotification* notification = g_game_state ? g_game_state->getNotification() : nullptr)
      notification->show(kEverythingBoughtNotification);
  refresh();
  if (g_game_state) g_game_state->saveProfile();
  return false;
}

void cPageTower::draw() {
  if (m_money) m_money->setValue(stars(), false);
  m_widgets->draw();
  for (const auto& tab : m_tabs) tab->draw();
}

void cPageTower::setOrigin(const Vector2& origin) {
  m_widgets->setOrigin(origin);
  for (const auto& tab : m_tabs) tab->setOrigin(origin);
}

Bool cPageTower::isEverythingBought() const {
  for (const auto& tab : m_tabs) {
    const cNode* root =
        g_towers_hierarchy ? g_towers_hierarchy->getTower(static_cast<UInt>(tab->getTowerType())) : nullptr;
    if (!tab->isBranchComplete(root)) return false;
  }
  return true;
}
