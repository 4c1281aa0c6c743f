#pragma once
// The shop's page of tower upgrades: one tab per tower type (its upgrade
// tree, see page_tower_sub.h) and, for the selected node of the tab shown,
// its title, the description of the sublevel to buy, the star price on the
// buy button, the rank icon of that sublevel, the player's stars and a note
// while the node is not available. A purchase takes the stars, raises the
// node in the hierarchy and the progress and writes the profile; the whole
// shop bought shows notification 9. A player with more than 45 stars who
// has not had the tutorial's shop step gets a hint at the buy button.
//
// Element page_towers of "shop/shop.xml": info_money (counting text),
// info_title, info_description, info_unavailable (texts), btn_buy_tower
// (price button, id 1), info_stars (rank icon: delta, position, align),
// pages (one child per tab, in child order: tab index = tower type).
#include <memory>
#include <vector>

#include "math/vector2.h"
#include "shop/shoppage.h"

namespace Engine {
class iXML;
}
class cAnimatedText;
class cPageTowerSub;
class cPriceButton;
class cTowerStars;
class guiManager;
class guiText;

class cPageTower : public cShopPage {
 public:
  enum WidgetId : Int { kBuy = 1 };
  // The tutorial's shop step and the hint it shows at the buy button.
  static constexpr UInt kShopStep = 4;
  static constexpr UInt kShopTip = 2;
  static constexpr Int kHintStars = 45;

  cPageTower(Engine::iXML* shop, const Vector2* origin);
  ~cPageTower() override;

  void activate() override {}
  void draw() override;
  // True when the buy button was clicked and nothing was bought.
  Bool update(Float dt) override;

  // An index not below the number of tabs is ignored.
  void selectTab(UInt index);
  // The texts, price and rank icon of the selected node of the tab shown.
  void refresh();
  void setOrigin(const Vector2& origin);
  Bool isEverythingBought() const;

  UInt getCurrentTab() const { return m_current_tab; }
  UInt getTabCount() const { return static_cast<UInt>(m_tabs.size()); }
  cPageTowerSub* getTab(UInt index) const { return index < m_tabs.size() ? m_tabs[index].get() : nullptr; }
  cAnimatedText* moneyText() const { return m_money; }
  guiText* titleText() const { return m_title; }
  guiText* descriptionText() const { return m_description; }
  guiText* unavailableText() const { return m_unavailable; }
  cPriceButton* buyButton() const { return m_buy; }
  cTowerStars* rankStars() const { return m_rank_stars; }
  guiManager& widgets() const { return *m_widgets; }

 private:
  void offerHint();

  UInt m_current_tab = 0;
  // The six widgets belong to the manager.
  cAnimatedText* m_money = nullptr;
  guiText* m_title = nullptr;
  guiText* m_description = nullptr;
  guiText* m_unavailable = nullptr;
  cPriceButton* m_buy = nullptr;
  cTowerStars* m_rank_stars = nullptr;
  std::unique_ptr<guiManager> m_widgets;
  std::vector<std::unique_ptr<cPageTowerSub>> m_tabs;
};
