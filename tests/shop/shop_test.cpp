// The shop as a screen: the continue button only when the battlefield asks
// for it, the tower type it reopens on against the tutorial's shop step, the
// tabs, the free stars over it taking its updates, closing, and a shop that
// nothing could close.
#include "shop/shop.h"

#include "common/gui/tooltip.h"
#include "log_capture.h"
#include "shop/freestars.h"
#include "shop/page_tower.h"
#include "shop/page_tower_sub.h"
#include "shop_fixture.h"
#include "system/gfxrenderer.h"
#include "system/gui/guibutton.h"
#include "system/gui/guimanager.h"

namespace ShopTest {
namespace {

// Inside this namespace the fixture takes the shop's class name, so the shop itself is written
// ::cShop.
class cShop : public ShopFixture {
 protected:
  ::cShop& open(Bool offer_continue = false) { return openShop(offer_continue); }
  Rect widget(Int id, UInt nth = 0) const { return shopWidget(id, nth); }
  // Counts the buttons carrying the close id: one for back, and two when continue is offered as
  // well.
  UInt closeButtons() const {
    UInt count = 0;
    guiManager* widgets = m_shop->getManager();
    for (UInt i = 0; i < widgets->size(); ++i) {
      auto* button = dynamic_cast<guiButton*>(widgets->at(i));
      if (button && button->getId() == ::cShop::kClose) ++count;
    }
    return count;
  }
};

TEST_F(cShop, OffersContinueOnlyWhenAskedAndBothCloseTheShop) {
  start();
  open(false);
  EXPECT_EQ(closeButtons(), 1u);
  EXPECT_TRUE(m_shop->isVisible());
  // (1024 - 800) / 2 = 112 and (768 - 600) / 2 = 84.
  EXPECT_EQ(m_shop->getOrigin(), Vector2(112, 84));
  EXPECT_TRUE(tap(m_update, widget(::cShop::kClose)));
  open(true);
  EXPECT_EQ(closeButtons(), 2u);
  // An idle frame must not close the shop; only the second close button, continue, does below.
  EXPECT_FALSE(idle(m_update));
  EXPECT_TRUE(tap(m_update, widget(::cShop::kClose, 1)));
}

TEST_F(cShop, ReopensOnTheTowerTypeLastShownOnceTheTutorialsShopStepIsDone) {
  struct Case {
    Bool step_done;
    Int stored;
    UInt shown;
  };
  // A stored 1 is honoured only when the step is done. The out-of-range values 7 and -2 fall back
  // to tab 0, and the shown tab is written back each time.
  const Case cases[] = {{true, 1, 1}, {false, 1, 0}, {true, 7, 0}, {true, -2, 0}};
  start();
  for (const Case& c : cases) {
    tutorial().shop_step_done = c.step_done;
    g_game_state->setInt("shop_last_opened_page", c.stored);
    open();
    EXPECT_EQ(m_shop->page()->getCurrentTab(), c.shown) << c.step_done << " " << c.stored;
    EXPECT_TRUE(m_shop->page()->getTab(c.shown)->isVisible());
    EXPECT_EQ(g_game_state->getInt("shop_last_opened_page", -1), static_cast<Int>(c.shown));
  }
}

TEST_F(cShop, TabButtonsShowTheirTowerTypeAndAreRemembered) {
  start();
  tutorial().shop_step_done = true;
  open();
  // Choosing a tab returns false: the shop stays open.
  EXPECT_FALSE(tap(m_update, widget(::cShop::kFirstTab + 1)));
  EXPECT_EQ(m_shop->page()->getCurrentTab(), 1u);
  EXPECT_FALSE(m_shop->page()->getTab(0)->isVisible());
  EXPECT_EQ(g_game_state->getInt("shop_last_opened_page", -1), 1);
  // kFirstTab + 3 is btntower_d, which the layout gives no tab.
  tap(m_update, widget(::cShop::kFirstTab + 3));  // no such tab: nothing changes
  EXPECT_EQ(m_shop->page()->getCurrentTab(), 1u);
  open();
  EXPECT_EQ(m_shop->page()->getCurrentTab(), 0u);  // the stored type has no tab
}

TEST_F(cShop, WhileTheFreeStarsAreOpenTheShopsButtonsDoNotReact) {
  start();
  open();
  const Rect tab_b = widget(::cShop::kFirstTab + 1);
  const Rect close = widget(::cShop::kClose);
  // Opening the free stars does not close the shop; afterwards the free stars receive the shop's
  // updates.
  EXPECT_FALSE(tap(m_update, widget(::cShop::kFreeStars)));
  ASSERT_NE(m_shop->freeStars(), nullptr);
  EXPECT_TRUE(m_shop->freeStars()->isVisible());
  EXPECT_FALSE(tap(m_update, tab_b));
  EXPECT_EQ(m_shop->page()->getCurrentTab(), 0u);
  EXPECT_FALSE(tap(m_update, close));
  // Id 1 is taken here as the free stars' own close button.
  auto* free_close = dynamic_cast<guiButton*>(m_shop->freeStars()->findWidget(1));
  ASSERT_NE(free_close, nullptr);
  EXPECT_FALSE(tap(m_update, hitRect(free_close)));
  EXPECT_EQ(m_shop->freeStars(), nullptr);
  // With the free stars closed, the same tab rectangle works again.
  EXPECT_FALSE(tap(m_update, tab_b));
  EXPECT_EQ(m_shop->page()->getCurrentTab(), 1u);
}

TEST_F(cShop, AResizeCentresTheShopAndItsPageAgain) {
  start();
  open();
  g_screen_width = 1280;
  g_screen_height = 800;
  g_screen_size_changed = true;
  m_shop->draw();
  g_screen_size_changed = false;
  // (1280 - 800) / 2 = 240 and (800 - 600) / 2 = 100.
  EXPECT_EQ(m_shop->getOrigin(), Vector2(240, 100));
  EXPECT_EQ(m_shop->page()->getTab(0)->widgets().at(0)->getOrigin(), Vector2(240, 100));
  // 740 is the back button's position in the layout, added to the new origin.
  EXPECT_EQ(hitRect(m_shop->getManager()->findById(::cShop::kClose)).left, 240.0f + 740.0f);
}

TEST_F(cShop, APurgeHidesTheShopAndStoresTheProgress) {
  start(ShopData(), "player");
  open();
  g_game_state->m_stars = 17;
  m_shop->purge();
  EXPECT_FALSE(m_shop->isVisible());
  EXPECT_EQ(m_shop->page(), nullptr);
  // After a purge, update reports no close.
  EXPECT_FALSE(m_shop->update(kFrame));
  m_shop.reset();
  // The stars survive a new run only because the purge stored them.
  restart();
  EXPECT_EQ(g_game_state->m_stars, 17);
}

// Each layout gives the shop no close button, so the shop closes on its first frame and logs an
// error; it is drawn once more after that.
class cShopWithoutWayOut : public cShop {
 protected:
  void expectClosesAtOnce(const ShopData& data) {
    start(data);
    open();
    EXPECT_TRUE(idle(m_update));
    EXPECT_TRUE(m_log.saw("(EE) 'shop/shop.xml' gives the shop no button that closes it; the shop closes."));
    m_shop->draw();
  }

  Harness::cLogCapture m_log;
};

TEST_F(cShopWithoutWayOut, AMissingLayoutClosesAtOnce) {
  ShopData data;
  data.write_shop = false;
  expectClosesAtOnce(data);
  EXPECT_TRUE(m_log.saw("(EE) XML error: file object is null, filename: shop/shop.xml."));
}

TEST_F(cShopWithoutWayOut, AnEmptyLayoutClosesAtOnce) {
  ShopData data;
  data.shop_layout = "<shop/>";
  expectClosesAtOnce(data);
}

TEST_F(cShopWithoutWayOut, ABackButtonWithoutPictureClosesAtOnce) {
  ShopData data;
  data.shop_layout = "<shop><btnback/><page_towers/></shop>";
  expectClosesAtOnce(data);
  // An empty page_towers yields no tabs.
  EXPECT_EQ(m_shop->page()->getTabCount(), 0u);
}

}  // namespace
}  // namespace ShopTest
