// The tower upgrade page: what it shows of the selected node at each level,
// buying sublevels with stars along a tree, the notifications of a bought
// tree and of the whole shop, the tutorial's hint at the buy button, and
// pages whose data does not match the hierarchy.
#include "shop/page_tower.h"

#include "common/gui/notification.h"
#include "common/gui/pricebutton.h"
#include "common/gui/tooltip.h"
#include "common/node.h"
#include "common/towershierarchy.h"
#include "log_capture.h"
#include "shop/page_tower_sub.h"
#include "shop/shop.h"
#include "shop/towerlevelbutton.h"
#include "shop/towerstars.h"
#include "shop_fixture.h"
#include "system/gui/animatedtext.h"
#include "system/gui/guimanager.h"
#include "system/gui/guitext.h"

namespace ShopTest {
namespace {

class cPageTower : public ShopFixture {
 protected:
  ::cPageTower& page() { return *m_shop->page(); }
  cPageTowerSub& tab(UInt index) { return *page().getTab(index); }
  // Returns what the shop's update returned for the tap; false means the shop stays open.
  Bool buy() { return tap(m_update, hitRect(page().buyButton())); }
  // A press followed by a release at the node's centre. The selection already changes at the
  // press.
  void select(UInt tab_index, Int node) {
    press(m_update, centre(tab_index, node).x, centre(tab_index, node).y);
    release(m_update);
  }
  Vector2 centre(UInt tab_index, Int node) {
    // The midpoint of the node button's hit rectangle, taken on the given tab.
    const Rect r = hitRect(tab(tab_index).getButton(node));
    return Vector2((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  Int stored(Int type, Int node) {
    // Reads the stored key, e.g. type 0, node 1 gives "tower_0_level_1_max_sublevel". The default
    // -9 tells a key never written apart from 0, which marks a branch that is open but has nothing
    // bought.
    return g_game_state->getInt(("tower_" + std::to_string(type) + "_level_" + std::to_string(node) + "_max_sublevel").c_str(), -9);
  }
  Int shownMask() { return g_game_state->getNotification()->getShownMask(); }
};

TEST_F(cPageTower, ANewProfileOwnsEveryRootsFirstSublevelAndNothingElse) {
  start();
  openShop();
  ASSERT_EQ(page().getTabCount(), 2u);
  ASSERT_EQ(tab(0).getLevelCount(), 3);
  EXPECT_EQ(tab(1).getLevelCount(), 1);
  // A new profile has each root at sublevel 1 and each child at -1, meaning not yet available. The
  // next root sublevel costs 4.
  EXPECT_EQ(g_towers_hierarchy->getTower(0)->getMaxSublevel(), 1);
  EXPECT_EQ(g_towers_hierarchy->getTower(0)->getChild(0)->getMaxSublevel(), -1);
  EXPECT_EQ(g_towers_hierarchy->getTower(1)->getMaxSublevel(), 1);
  for (Int n = 0; n < 3; ++n) EXPECT_EQ(tab(0).getButton(n)->getId(), n + cPageTowerSub::kFirstLevel);
  EXPECT_EQ(g_towers_hierarchy->getTower(0)->getChild(1)->getShopButtonId(), 5);
  EXPECT_EQ(tab(0).getSelectedLevel(), 0);
  EXPECT_TRUE(tab(0).getButton(0)->isSelected());
  EXPECT_EQ(page().titleText()->getText(), L"title.perk_a0");
  EXPECT_EQ(page().descriptionText()->getText(), L"d1.perk_a0");
  EXPECT_EQ(page().buyButton()->getPrice(), 4);
  EXPECT_TRUE(page().buyButton()->isVisible());
  EXPECT_FALSE(page().unavailableText()->isVisible());
}

TEST_F(cPageTower, BuyingTheRootTwiceCompletesItAndOpensBothBranches) {
  start(ShopData(), "player");
  g_game_state->m_stars = 100;
  openShop();
  // Worked: 100 - 4 = 96 and the root is stored at 2, with the next price 6. Then 96 - 6 = 90
  // completes the root at 3, writes both branches as 0 and hides the buy button.
  EXPECT_FALSE(buy());
  EXPECT_EQ(g_game_state->m_stars, 96);
  EXPECT_EQ(stored(0, 0), 2);
  EXPECT_EQ(page().buyButton()->getPrice(), 6);
  EXPECT_EQ(page().descriptionText()->getText(), L"d2.perk_a0");
  EXPECT_FALSE(buy());
  EXPECT_EQ(g_game_state->m_stars, 90);
  EXPECT_EQ(stored(0, 0), 3);
  EXPECT_EQ(stored(0, 1), 0);
  EXPECT_EQ(stored(0, 2), 0);
  EXPECT_EQ(g_towers_hierarchy->getTower(0)->getChild(0)->getMaxSublevel(), 0);
  EXPECT_EQ(g_towers_hierarchy->getTower(0)->getChild(1)->getMaxSublevel(), 0);
  EXPECT_FALSE(page().buyButton()->isVisible());
  EXPECT_EQ(page().descriptionText()->getText(), L"d2.perk_a0");
  EXPECT_EQ(page().rankStars()->m_last, page().rankStars()->m_first);
  buy();  // the hidden button takes no tap
  EXPECT_EQ(g_game_state->m_stars, 90);

  // The shop is purged and dropped before restart, so the values checked after it are the ones
  // reloaded from storage.
  m_shop->purge();
  m_shop.reset();
  restart();
  EXPECT_EQ(g_game_state->m_stars, 90);
  EXPECT_EQ(stored(0, 0), 3);
  EXPECT_EQ(stored(0, 1), 0);
}

TEST_F(cPageTower, ABranchNotYetAvailableShowsItsNoteAndTheFirstPriceOnADisabledButton) {
  start();
  g_game_state->m_stars = 100;
  openShop();
  // Node 1 is still at -1, so its note shows and the buy button is disabled with its first price,
  // 8. A buy changes neither the stars nor the unwritten key.
  press(m_update, centre(0, 1).x, centre(0, 1).y);
  EXPECT_EQ(tab(0).getSelectedLevel(), 1);  // at the press, before the release
  release(m_update);
  EXPECT_TRUE(tab(0).getButton(1)->isSelected());
  EXPECT_FALSE(tab(0).getButton(0)->isSelected());
  EXPECT_EQ(page().titleText()->getText(), L"title.perk_a1");
  EXPECT_EQ(page().descriptionText()->getText(), L"d0.perk_a1");
  EXPECT_TRUE(page().unavailableText()->isVisible());
  EXPECT_FALSE(page().buyButton()->isEnabled());
  EXPECT_EQ(page().buyButton()->getPrice(), 8);
  EXPECT_EQ(page().rankStars()->m_first, 0);
  EXPECT_EQ(page().rankStars()->m_last, 1);
  buy();
  EXPECT_EQ(g_game_state->m_stars, 100);
  EXPECT_EQ(stored(0, 1), -9);
}

TEST_F(cPageTower, TooFewStarsBuyNothing) {
  start();
  g_game_state->m_stars = 3;
  openShop();
  // 3 stars is less than the price of 4, so nothing changes.
  buy();
  EXPECT_EQ(g_game_state->m_stars, 3);
  EXPECT_EQ(g_towers_hierarchy->getTower(0)->getMaxSublevel(), 1);
}

TEST_F(cPageTower, ATreeBoughtWholeShowsItsNotificationOnceAndTheWholeShopShowsNine) {
  start();
  g_game_state->m_stars = 1000;
  // The tutorial's shop step is marked done so that it plays no part here.
  tutorial().shop_step_done = true;
  openShop();
  buy();
  buy();
  // Each branch takes three buys from 0 to 3, and both branches together cost 30 + 30. Completing
  // tree 0 sets bit 5 and queues one notification.
  for (Int branch = 1; branch <= 2; ++branch) {
    select(0, branch);
    for (Int i = 0; i < 3; ++i) buy();
  }
  EXPECT_EQ(stored(0, 1), 3);
  EXPECT_EQ(stored(0, 2), 3);
  EXPECT_EQ(shownMask(), 1 << 5);
  EXPECT_EQ(g_game_state->getNotification()->getQueueLength(), 1u);
  // Switches to the second tab. Its tower starts at 1, so the first buy leaves the mask unchanged
  // and the second completes it, setting bit 6 and bit 9 for the whole shop. Total spent: 10 + 30
  // + 30 + 8.
  tap(m_update, shopWidget(::cShop::kFirstTab + 1));
  buy();
  EXPECT_EQ(shownMask(), 1 << 5);
  buy();
  EXPECT_EQ(stored(1, 0), 3);
  EXPECT_EQ(shownMask(), (1 << 5) | (1 << 6) | (1 << 9));
  EXPECT_EQ(g_game_state->getNotification()->getQueueLength(), 3u);
  EXPECT_EQ(g_game_state->m_stars, 1000 - 10 - 30 - 30 - 8);
}

TEST_F(cPageTower, AHintAtTheBuyButtonOnlyAboveFortyFiveStarsWhileTheTutorialGivesItsShopStep) {
  struct Case {
    Int stars;
    Bool gives_step;
    Bool hint;
  };
  // The hint needs more than 45 stars and the tutorial giving its shop step: 45 gets none, and 46
  // gets the glow and one queued tooltip. A tutorial entry is created whenever the stars are above
  // 45, even at 200 without the step. Purging the shop removes entry 4.
  const Case cases[] = {{45, true, false}, {46, true, true}, {200, false, false}};
  start();
  for (const Case& c : cases) {
    g_game_state->m_stars = c.stars;
    tutorial().gives_steps = c.gives_step;
    tutorial().created.clear();
    const UInt queued = g_tool_tip->getQueueLength();
    openShop();
    EXPECT_EQ(page().buyButton()->glow().isOn(), c.hint) << c.stars;
    EXPECT_EQ(g_tool_tip->getQueueLength() - queued, c.hint ? 1u : 0u) << c.stars;
    EXPECT_EQ(tutorial().created.empty(), c.stars <= 45) << c.stars;
  }
  tutorial().removed.clear();
  m_shop->purge();
  EXPECT_EQ(tutorial().removed, std::vector<Int>{4});
}

TEST_F(cPageTower, AnyClickOnThePageTurnsTheGlowOff) {
  start();
  g_game_state->m_stars = 46;
  openShop();
  ASSERT_TRUE(page().buyButton()->glow().isOn());
  EXPECT_EQ(g_tool_tip->getQueueLength(), 1u);
  // Any tap on the page turns the glow off and empties the tooltip queue.
  buy();
  EXPECT_FALSE(page().buyButton()->glow().isOn());
  EXPECT_EQ(g_tool_tip->getQueueLength(), 0u);  // the hint is cancelled
}

TEST_F(cPageTower, ATabWhoseTowerTypeTheHierarchyLacksIsLoggedAndHasNoLevels) {
  ShopData data;
  std::string layout = shopLayout();
  const std::string pages_end = "</pages>";
  // A third page whose tower the hierarchy lacks. Storing 2 as the last opened page makes it the
  // page shown, which logs two errors and offers no levels, no selection and no purchase.
  const std::string third =
      "<page><towers><perk_x><button><out rect=\"0 0 80 80\"/></button></perk_x></towers></page>";
  layout.insert(layout.find(pages_end), third);
  data.shop_layout = layout;
  start(data);
  tutorial().shop_step_done = true;
  g_game_state->setInt("shop_last_opened_page", 2);
  Harness::cLogCapture log;
  openShop();
  EXPECT_TRUE(log.saw("(EE) 'shop/shop.xml': tab 2 has no tower type in the towers hierarchy; it has no levels."));
  EXPECT_TRUE(log.saw("(EE) 'shop/shop.xml': tab 2 has no node to show."));
  EXPECT_EQ(page().getTabCount(), 3u);
  EXPECT_EQ(tab(2).getLevelCount(), 0);
  EXPECT_EQ(tab(2).getSelectedButton(), nullptr);
  g_game_state->m_stars = 100;
  buy();
  EXPECT_EQ(g_game_state->m_stars, 100);
}

TEST_F(cPageTower, ANodeTheDataLacksIsLoggedAndLeftOutWhileTheRestOfTheTreeWorks) {
  ShopData data;
  std::string layout = shopLayout();
  // Erases perk_a2 from its opening tag through its closing tag. The tab still counts three
  // levels, the root's purchase still opens both branches, and a press where perk_a2 would stand
  // selects nothing.
  const std::size_t from = layout.find("<perk_a2 ");
  const std::string end = "</perk_a2>";
  layout.erase(from, layout.find(end) + end.size() - from);
  data.shop_layout = layout;
  start(data);
  g_game_state->m_stars = 100;
  Harness::cLogCapture log;
  openShop();
  EXPECT_TRUE(log.saw("(EE) Tower icon 'perk_a2' can't be loaded"));
  ASSERT_EQ(tab(0).getLevelCount(), 3);
  buy();
  buy();
  EXPECT_EQ(stored(0, 1), 0);
  EXPECT_EQ(stored(0, 2), 0);
  const Vector2 missing = centre(0, 1) + Vector2(0, 200);  // where perk_a2 would stand
  press(m_update, missing.x, missing.y);
  release(m_update);
  EXPECT_EQ(tab(0).getSelectedLevel(), 0);
  select(0, 1);
  EXPECT_EQ(tab(0).getSelectedLevel(), 1);
  buy();
  EXPECT_EQ(stored(0, 1), 1);
  // Drawing with the node missing must still run.
  m_shop->draw();
}

TEST_F(cPageTower, APageWithoutTabsDoesNothing) {
  ShopData data;
  data.shop_layout =
      "<shop><btnback><button><out rect=\"0 0 40 40\"/></button></btnback><page_towers/></shop>";
  start(data);
  openShop();
  EXPECT_EQ(page().getTabCount(), 0u);
  // With no tabs, selecting, refreshing, updating (which returns false) and drawing all run
  // without effect.
  page().selectTab(0);
  page().refresh();
  EXPECT_FALSE(page().update(kFrame));
  page().draw();
}

}  // namespace
}  // namespace ShopTest
