// The towers bar: a press shows the type's tip and a release closes it
// without a drag, a move past hide_length starts the drag once and slides
// the bar away while the pointer is held, buttons the money does not cover
// take no press, the management shows only the hero slots, the buy dialog
// takes every press while it is open, and the done button ends the
// management.
#include "game/controls/towersbar.h"

#include "bar_fixture.h"
#include "common/gui/tooltipback.h"
#include "game/controls/bar/buyherodlg.h"
#include "game/controls/bar/heroslots.h"
#include "game/controls/bar/towerslot.h"
#include "system/gui/guibutton.h"

namespace BarTest {
namespace {

// Screen points for the presses: kBolt lands on button 0 (price 100), kTwin on button 1 (price
// 50), kFirstHeroSlot on the first hero slot, and kDone on the done button shown in the
// management.
const Vector2 kBolt(412.0f, 50.0f);
const Vector2 kTwin(512.0f, 50.0f);
const Vector2 kFirstHeroSlot(700.0f, 50.0f);
const Vector2 kDone(512.0f, 700.0f);

class TowersBar : public cBarFixture {
 protected:
  // The UI is started before the bar is built so the bar reads its data at construction, and the
  // first draw brings the buttons up to date before any press.
  void SetUp() override {
    cBarFixture::SetUp();
    startUi();
    m_bar = std::make_unique<cTowersBar>();
    m_bar->draw();
  }

  // The bar goes first because it was built on what the fixture started.
  void TearDown() override {
    m_bar.reset();
    cBarFixture::TearDown();
  }

  // One frame of the bar: its type and where it came from.
  Int step(Float dt = 0.1f) {
    // The flag is cleared every frame, so a true value comes from this update alone; update
    // returns the dragged type, or -1 on frames that start no drag.
    m_from_hero = false;
    const Int type = m_bar->update(dt, &m_from_hero);
    m_bar->draw();
    return type;
  }

  // The press and the release each get their own step, so the bar sees them in separate updates.
  void tap(const Vector2& at) {
    press(at);
    step();
    release();
    step();
  }

  std::unique_ptr<cTowersBar> m_bar;
  Bool m_from_hero = false;
};

// There are two buttons: slot 2 is null and there are two tips. The icon of button 1 lies at x 512
// + 38 = 550, half of a 76-unit width past the press point.
TEST_F(TowersBar, ReadsItsButtonsPricesAndTips) {
  ASSERT_NE(m_bar->getTowerSlot(0), nullptr);
  EXPECT_EQ(m_bar->getTowerSlot(0)->getPrice(), 100);
  EXPECT_EQ(m_bar->getTowerSlot(1)->getPrice(), 50);
  EXPECT_EQ(m_bar->getTowerSlot(2), nullptr);
  ASSERT_EQ(m_bar->getTipTexts().size(), 2u);
  EXPECT_EQ(m_bar->getTipTexts()[1], L"tip_b");
  Vector2 icon;
  EXPECT_TRUE(m_bar->getTowerIconPosition(1, icon));
  EXPECT_EQ(icon, Vector2(512.0f + 38.0f, 50.0f)) << "the centre moved right by half the width";
  EXPECT_FALSE(m_bar->getTowerIconPosition(3, icon));
  EXPECT_TRUE(m_bar->isIdle());
}

// The move of (3, 4) has a length of 5, which does not exceed hide_length, so the release ends the
// press with no drag and the offset stays 0.
TEST_F(TowersBar, APressShowsTheTipAndAReleaseWithoutAMoveStartsNoDrag) {
  press(kBolt);
  EXPECT_EQ(step(), -1);
  EXPECT_TRUE(m_bar->isTipShown());
  EXPECT_TRUE(m_bar->getTip()->isVisible());
  EXPECT_FALSE(m_bar->isIdle());
  move(kBolt + Vector2(3.0f, 4.0f));
  EXPECT_EQ(step(), -1) << "5 units is not more than hide_length";
  release();
  EXPECT_EQ(step(), -1);
  EXPECT_FALSE(m_bar->isTipShown());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(step(), -1);
    EXPECT_FLOAT_EQ(m_bar->getOffset(), 0.0f) << "the bar never moved";
  }
  EXPECT_TRUE(m_bar->isIdle());
}

// A move of 6 units passes hide_length: the type is reported on that step only, and the tip
// closes.
TEST_F(TowersBar, AMovePastHideLengthStartsTheDragOnceAndTheBarSlidesWhileHeld) {
  press(kTwin);
  step();
  move(kTwin + Vector2(6.0f, 0.0f));
  EXPECT_EQ(step(), 1);
  EXPECT_FALSE(m_from_hero);
  EXPECT_FALSE(m_bar->isTipShown());
  move(kTwin + Vector2(60.0f, 200.0f));
  // Each 0.1 s step slides the bar 30 units while the pointer is held, up to a cap of 120.
  const Float held[] = {30.0f, 60.0f, 90.0f, 120.0f, 120.0f, 120.0f};
  for (Float offset : held) {
    EXPECT_EQ(step(), -1) << "the type is reported once";
    EXPECT_FLOAT_EQ(m_bar->getOffset(), offset);
  }
  EXPECT_EQ(m_bar->getMotion(), cTowersBar::kHidden);
  EXPECT_FALSE(m_bar->isIdle());
  // The slot's origin follows the offset upward, to y = -120.
  EXPECT_EQ(m_bar->getTowerSlot(0)->getOrigin(), Vector2(0.0f, -120.0f));
  release();
  // The first step after the release still shows 120; after that the bar comes back 30 per step to
  // 0.
  const Float back[] = {120.0f, 90.0f, 60.0f, 30.0f, 0.0f};
  for (Float offset : back) {
    step();
    EXPECT_FLOAT_EQ(m_bar->getOffset(), offset);
  }
  EXPECT_TRUE(m_bar->isIdle());
}

// With 99 money against a price of 100, button 0 is disabled and shows its price, while button 1
// at 50 stays enabled; the press shows no tip, and a move of 20 starts no drag.
TEST_F(TowersBar, AButtonTheMoneyDoesNotCoverShowsItsPriceDisabledAndTakesNoPress) {
  m_state->m_money = 99;
  m_bar->draw();
  cTowerSlot& bolt = *m_bar->getTowerSlot(0);
  EXPECT_FALSE(bolt.isEnabled());
  EXPECT_EQ(bolt.getDisabledFont()->getText(), L"100");
  EXPECT_TRUE(m_bar->getTowerSlot(1)->isEnabled());
  press(kBolt);
  EXPECT_EQ(step(), -1);
  EXPECT_FALSE(m_bar->isTipShown());
  move(kBolt + Vector2(20.0f, 0.0f));
  EXPECT_EQ(step(), -1);
  release();
  step();
}

// In the management the tower buttons take no press, but the hero slot holding a record starts a
// drag even with 0 money. It reports m_from_hero, and m_hero_drag_source stays -1.
TEST_F(TowersBar, InTheManagementOnlyAHeroSlotStartsADrag) {
  m_state->setHeroSlot(1, HeroSlotRecord{1, 5.0f, 0, 1, ""});
  m_bar->setManagement(true);
  EXPECT_TRUE(m_state->m_manage_towers);
  EXPECT_TRUE(m_bar->getDoneButton()->isVisible());
  press(kBolt);
  EXPECT_EQ(step(), -1);
  EXPECT_FALSE(m_bar->isTipShown()) << "the tower buttons are not there";
  move(kBolt + Vector2(20.0f, 0.0f));
  EXPECT_EQ(step(), -1);
  release();
  step();
  for (int i = 0; i < 3; ++i) step();
  m_state->m_money = 0;
  press(kFirstHeroSlot);
  EXPECT_EQ(step(), -1);
  EXPECT_TRUE(m_bar->isTipShown());
  move(kFirstHeroSlot + Vector2(0.0f, 30.0f));
  EXPECT_EQ(step(), 1) << "whatever the money";
  EXPECT_TRUE(m_from_hero);
  EXPECT_EQ(m_state->m_hero_drag_source, -1);
  release();
}

TEST_F(TowersBar, WhileTheBuyDialogIsOpenNothingElseTakesThePointer) {
  m_bar->setManagement(true);
  // This point is 84 units right of the first hero slot, where a tap opens the buy dialog, as the
  // next assertion checks.
  const Vector2 offer = kFirstHeroSlot + Vector2(84.0f, 0.0f);
  tap(offer);
  ASSERT_FALSE(m_bar->getHeroSlots()->isDialogClosed());
  EXPECT_FALSE(m_bar->isIdle());
  tap(kDone);
  EXPECT_TRUE(m_state->m_manage_towers) << "the done button took nothing";
  // With the management off and the dialog forced visible, the dialog still takes the bolt press.
  m_bar->setManagement(false);
  m_bar->getHeroSlots()->getDialog()->setVisible(true);
  press(kBolt);
  EXPECT_EQ(step(), -1);
  EXPECT_FALSE(m_bar->isTipShown());
  release();
  step();
}

// A tap on done turns off the management, hides the done button and removes the additional slot's
// widget.
TEST_F(TowersBar, TheDoneButtonEndsTheManagement) {
  m_bar->setManagement(true);
  tap(kDone);
  EXPECT_FALSE(m_state->m_manage_towers);
  EXPECT_FALSE(m_bar->isManagement());
  EXPECT_FALSE(m_bar->getDoneButton()->isVisible());
  EXPECT_EQ(m_bar->getHeroSlots()->getWidget(cHeroSlots::kAdditionalSlotId), nullptr);
}

// This fixture has no SetUp of its own, so each test writes its data before starting the UI.
class TowersBarData : public cBarFixture {};

TEST_F(TowersBarData, WithoutItsFileTheBarIsEmptyAndIdle) {
  // An empty bar file leaves no buttons and no hero slots; update with a null out-pointer still
  // returns -1.
  m_services.writeData("game/towers_bar.xml", "");
  startUi();
  cTowersBar bar;
  press(kBolt);
  EXPECT_EQ(bar.update(0.1f, nullptr), -1);
  bar.draw();
  EXPECT_TRUE(bar.isIdle());
  EXPECT_EQ(bar.getHeroSlots(), nullptr);
  Vector2 icon;
  EXPECT_FALSE(bar.getTowerIconPosition(0, icon));
  release();
}

}  // namespace
}  // namespace BarTest
