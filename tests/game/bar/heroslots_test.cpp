// Hero slots: how many show in battle and in the management, buying
// another with stars, the buy dialog's texts, the pick against the hero
// price, storing a tower with the swap, the preview, and the records kept
// around a mission.
#include "game/controls/bar/heroslots.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <vector>

#include "bar_fixture.h"
#include "common/node.h"
#include "game/combat/towerbase.h"
#include "game/combat/towersmanager.h"
#include "game/controls/bar/buyherodlg.h"
#include "game/controls/bar/herotowerslotadditional.h"
#include "game/controls/bar/towerheroslot.h"
#include "game/controls/bar/towerheroslotpublic.h"
#include "game/controls/towersbar.h"
#include "log_capture.h"
#include "recording_device.h"
#include "system/gfxrenderer.h"
#include "system/gfxanimation2.h"
#include "system/gui/guibutton.h"
#include "system/gui/guitext.h"

namespace BarTest {
namespace {

// Centre of the first hero slot, the bar's hero start_pos.
const Vector2 kSlot1(700.0f, 50.0f);
// Step between shown hero slots (icons_delta): the n-th shown slot stands at kSlot1 + (n - 1) x
// kDelta, so the third is at x 868.
const Vector2 kDelta(84.0f, 0.0f);

// The UI is up before each test, but the bar is built only on the first call to slots(). A test
// can therefore set stars, bought slots or records first, and the bar is built from that state.
class HeroSlots : public cBarFixture {
 protected:
  void SetUp() override {
    cBarFixture::SetUp();
    startUi();
  }

  // The bar is freed before the fixture's teardown, while the perks, pointer and renderer it was
  // built with still exist.
  void TearDown() override {
    m_bar.reset();
    cBarFixture::TearDown();
  }

  cHeroSlots& slots() {
    if (!m_bar) m_bar = std::make_unique<cTowersBar>();
    return *m_bar->getHeroSlots();
  }

  // One 0.1 s update followed by a draw; it returns update's result, which the tests read as the
  // picked type or -1.
  Int step() {
    const Int type = slots().update(0.1f);
    slots().draw();
    return type;
  }

  // A full tap: the press and the release each get a step, so the slots see both states.
  void tap(const Vector2& at) {
    press(at);
    step();
    release();
    step();
  }

  // A hero slot reports its own position; any other widget, such as the offer, is read as a
  // guiButton through its out sprite's position.
  Vector2 positionOf(Int id) {
    guiObject* widget = slots().getWidget(id);
    if (auto* slot = dynamic_cast<cTowerHeroSlot*>(widget)) return slot->getPosition();
    return *dynamic_cast<guiButton*>(widget)->getOutSprite()->getPosition();
  }

  std::unique_ptr<cTowersBar> m_bar;
};

// One slot in use by data plus one bought makes two shown, with the offer taking the third place
// at 868. Buying it with 60 stars at price 50 leaves 10 and raises the bought count to 2. With all
// three in use the offer is gone and slot 3 takes its place.
TEST_F(HeroSlots, ThreeInAllWithOneInUseAndOneBoughtShowTwoAndTheOfferInTheManagement) {
  m_state->setInt("hero_towers_additional", 1);
  m_state->m_manage_towers = true;
  EXPECT_EQ(slots().getSlotsTotal(), 3);
  EXPECT_EQ(slots().getSlotsInUse(), 2);
  EXPECT_TRUE(slots().getSlot(1)->isVisible());
  EXPECT_TRUE(slots().getSlot(2)->isVisible());
  EXPECT_EQ(positionOf(2), kSlot1 + kDelta);
  ASSERT_NE(dynamic_cast<cHeroTowerSlotAdditional*>(slots().getWidget(cHeroSlots::kAdditionalSlotId)), nullptr);
  EXPECT_EQ(positionOf(cHeroSlots::kAdditionalSlotId), kSlot1 + kDelta + kDelta);
  m_state->m_stars = 60;
  // The offer at 700 + 2 x 84 = 868 opens the buy dialog.
  tap(kSlot1 + kDelta + kDelta);
  ASSERT_FALSE(slots().isDialogClosed());
  // The left button at 100 200 confirms the purchase.
  tap(Vector2(100.0f, 200.0f));
  EXPECT_TRUE(slots().isDialogClosed());
  EXPECT_EQ(slots().getSlotsInUse(), 3);
  EXPECT_EQ(m_state->m_stars, 10);
  EXPECT_EQ(m_state->getInt("hero_towers_additional", 0), 2);
  EXPECT_EQ(slots().getWidget(cHeroSlots::kAdditionalSlotId), nullptr) << "every slot is in use";
  EXPECT_EQ(positionOf(3), kSlot1 + kDelta + kDelta);
}

// Below the price of 50, only the insufficient text and the centre button show, and buySlot spends
// nothing. At 60 stars the description and the left and right buttons show, and buySlot leaves 60
// - 50 = 10. The description's %s is expected to stay as written.
TEST_F(HeroSlots, TheBuyDialogShowsThePriceAndStarsOrThatTheStarsAreTooFew) {
  const struct {
    Int stars;
    const wchar_t* shown;
    Bool buy;
  } cases[] = {
      {40, L"Need 50%", false},
      {60, L"Buy for 50 of 60 %s", true},
  };
  for (const auto& c : cases) {
    m_state->m_stars = c.stars;
    cBuyHeroDlg& dialog = *slots().getDialog();
    dialog.setVisible(true);
    const guiText* text = c.buy ? dialog.getDescription() : dialog.getInsufficient();
    EXPECT_EQ(text->getText(), c.shown) << c.stars;
    EXPECT_TRUE(text->isVisible());
    EXPECT_EQ(dialog.findWidget(kDialogLeftButton)->isVisible(), c.buy) << c.stars;
    EXPECT_EQ(dialog.findWidget(kDialogRightButton)->isVisible(), c.buy) << c.stars;
    EXPECT_EQ(dialog.getCentreButton()->isVisible(), !c.buy) << c.stars;
    EXPECT_EQ((c.buy ? dialog.getInsufficient() : dialog.getDescription())->isVisible(), false);
    slots().buySlot();
    EXPECT_EQ(m_state->m_stars, c.buy ? 10 : c.stars);
    dialog.setVisible(false);
  }
}

// With no stars the centre button is the only button; tapping it at 200 200 closes the dialog
// without buying a slot.
TEST_F(HeroSlots, TheCentreButtonClosesTheDialog) {
  m_state->m_stars = 0;
  slots().getDialog()->setVisible(true);
  tap(Vector2(200.0f, 200.0f));
  EXPECT_TRUE(slots().isDialogClosed());
  EXPECT_EQ(slots().getSlotsInUse(), 1);
}

// The battlefield draws the same rank icon over its towers: a slot that left
// its own anchor on it moved the rank of every such tower across the screen.
TEST_F(HeroSlots, AHerosRankIconIsLeftAsTheBattlefieldDrawsIt) {
  const HeroSlotRecord record{0, 1.0f, 0, 0, ""};
  m_state->setHeroSlot(1, record);
  const cNode* node = cTowersManager::recordNode(record);
  ASSERT_NE(node, nullptr);
  gfxAnimation2* rank = m_perks->getRankIcon(node->getIconName().c_str(), 0);
  ASSERT_NE(rank, nullptr);
  // The anchor is set to centre before one update and draw, and must be unchanged after them.
  rank->setAnchor(kAnchorCentre);
  step();
  EXPECT_EQ(rank->getAnchor(), kAnchorCentre);
}

// The slot's button is its type's root tower; a stored upgrade also shows
// its own node's tower (the perk's game icon, at rank_icon_delta 0 0: over
// the slot at y 50, where the rank icon stands 30 higher), so a stored
// "left" is told from a stored root.
TEST_F(HeroSlots, AStoredHeroShowsItsOwnNodesTowerInItsSlot) {
  // The recording device takes the renderer's draws so that their quads can be measured.
  auto device = std::make_unique<SystemTest::cRecordingDevice>();
  SystemTest::cRecordingDevice& recorder = *device;
  gfxRenderer::instance()->setDevice(std::move(device));
  gfxRenderer::instance()->init(1024, 1024, 768);
  struct Case {
    const char* node;
    HeroSlotRecord record;
    Float icon_width;  // the node's perk icons are 10, 11, 12 wide
  };
  const Case cases[] = {{"root", HeroSlotRecord{0, 1.0f, 0, 1, ""}, 10.0f},
                        {"left", HeroSlotRecord{0, 1.0f, 1, 1, "0"}, 11.0f},
                        {"right", HeroSlotRecord{0, 1.0f, 1, 2, "1"}, 12.0f}};
  for (const Case& c : cases) {
    m_state->setHeroSlot(1, c.record);
    slots().rebuild();
    // Earlier cases' draws are dropped, so only this case's quads are measured.
    recorder.forget();
    slots().draw();
    gfxRenderer::instance()->flush();
    std::vector<Float> over_the_slot;
    for (const SystemTest::DrawRecord& draw : recorder.draws)
      for (UInt q = 0; q < draw.quads(); ++q) {
        const gfxVertex* v = &draw.vertices[q * 4];
        // Width and vertical middle are taken from the quad's four corners in whatever order they
        // come.
        const Float width = std::max({v[0].x, v[1].x, v[2].x, v[3].x}) - std::min({v[0].x, v[1].x, v[2].x, v[3].x});
        const Float middle = (std::max({v[0].y, v[1].y, v[2].y, v[3].y}) + std::min({v[0].y, v[1].y, v[2].y, v[3].y})) / 2.0f;
        // Quads under 20 wide whose middle is within 8 of y 50 count as icons over the slot. The
        // perk icons are 10 to 12 wide, so exactly one quad with the node's width is expected.
        if (width < 20.0f && std::fabs(middle - kSlot1.y) < 8.0f) over_the_slot.push_back(width);
      }
    EXPECT_EQ(over_the_slot, std::vector<Float>{c.icon_width}) << c.node;
  }
}

// Slots 1 and 3 hold heroes and slot 2 is empty. In battle the empty slot hides and slot 3 moves
// up to 700 + 84 = 784.
TEST_F(HeroSlots, InBattleTheOccupiedSlotsStandSideBySide) {
  m_state->setInt("hero_towers_additional", 2);
  m_state->setHeroSlot(1, HeroSlotRecord{0, 1.0f, 0, 0, ""});
  m_state->setHeroSlot(3, HeroSlotRecord{1, 1.0f, 0, 0, ""});
  EXPECT_TRUE(slots().getSlot(1)->isVisible());
  EXPECT_FALSE(slots().getSlot(2)->isVisible());
  EXPECT_TRUE(slots().getSlot(3)->isVisible());
  EXPECT_EQ(positionOf(3), kSlot1 + kDelta);
  EXPECT_EQ(slots().getWidget(cHeroSlots::kAdditionalSlotId), nullptr) << "no offer in battle";
  Vector2 first;
  EXPECT_TRUE(slots().getFirstSlotPosition(first));
  EXPECT_EQ(first, kSlot1);
}

// The price check uses the root's hero price: 149 is one short, so the press picks nothing; 150
// picks type 0 and sets the pick position to the slot's centre.
TEST_F(HeroSlots, InBattleAHeroTheMoneyDoesNotCoverCannotBePicked) {
  m_state->setHeroSlot(1, HeroSlotRecord{0, 1.0f, 0, 0, ""});
  m_state->m_money = 149;
  press(kSlot1);
  EXPECT_EQ(step(), -1);
  EXPECT_EQ(m_state->m_hero_drag_source, 0);
  release();
  step();
  m_state->m_money = 150;
  press(kSlot1);
  EXPECT_EQ(step(), 0) << "the hero price ceil(100 x 1.5)";
  EXPECT_EQ(m_state->m_hero_drag_source, -1);
  EXPECT_EQ(slots().getPickPosition(), kSlot1);
  release();
  step();
  press(kSlot1 + kDelta);
  EXPECT_EQ(step(), -1) << "an empty slot is neither shown nor picked";
  release();
}

// A type-0 tower with experience 99 is dropped 30, 30 off the slot's centre, inside the 76 x 76
// slot (half-width 38), and swaps with the stored twin. The slot takes the dropped record, and the
// twin comes back as the only tower, at level 2 with experience 42.
TEST_F(HeroSlots, ATowerDroppedOnAnOccupiedSlotSwapsWithTheSlotsHero) {
  m_state->m_manage_towers = true;
  const HeroSlotRecord twin{1, 42.0f, 0, 2, ""};
  m_state->setHeroSlot(1, twin);
  slots().rebuild();
  std::unique_ptr<cTowerBase> dropped = m_towers->createTower(0, m_hierarchy->getTower(0), nullptr);
  dropped->setRecord(HeroSlotRecord{0, 99.0f, 1, 1, "0"});
  // The point 5 5 lies outside every slot, so nothing is stored.
  EXPECT_FALSE(slots().placeTower(dropped.get(), Vector2(5.0f, 5.0f))) << "no slot there";
  EXPECT_FALSE(slots().wasTowerStored());
  EXPECT_TRUE(slots().placeTower(dropped.get(), kSlot1 + Vector2(30.0f, 30.0f)));
  EXPECT_TRUE(slots().wasTowerStored());
  EXPECT_EQ(m_state->getHeroSlot(1), (HeroSlotRecord{0, 99.0f, 1, 1, "0"}));
  ASSERT_EQ(m_towers->getTowerCount(), 1);
  const cTowerBase& back = *m_towers->getTowers().front();
  EXPECT_EQ(back.getType(), 1);
  EXPECT_EQ(back.getLevel(), 2u);
  EXPECT_FLOAT_EQ(back.getExperience(), 42.0f);
  EXPECT_EQ(slots().getSlot(1)->getRecord().m_type, 0);
  EXPECT_TRUE(m_towers->getHeroTowersChanged());
}

// Outside the management the drop is refused and slot 1 stays empty (type -1).
TEST_F(HeroSlots, OutsideTheManagementNoTowerIsStored) {
  std::unique_ptr<cTowerBase> dropped = m_towers->createTower(0, m_hierarchy->getTower(0), nullptr);
  EXPECT_FALSE(slots().placeTower(dropped.get(), kSlot1));
  EXPECT_EQ(m_state->getHeroSlot(1).m_type, -1);
}

// A type-1 tower dragged over 784 50 previews only in slot 2; off every slot the call returns
// false and the preview is removed.
TEST_F(HeroSlots, TheSlotUnderADraggedTowerPreviewsItAndOnlyThatOne) {
  m_state->m_manage_towers = true;
  m_state->setInt("hero_towers_additional", 1);
  std::unique_ptr<cTowerBase> dragged = m_towers->createTower(1, m_hierarchy->getTower(1), nullptr);
  EXPECT_TRUE(slots().highlightDropTarget(dragged.get(), kSlot1 + kDelta));
  EXPECT_EQ(slots().getSlot(1)->getPreview(), nullptr);
  ASSERT_NE(slots().getSlot(2)->getPreview(), nullptr);
  EXPECT_FALSE(slots().highlightDropTarget(dragged.get(), Vector2(-100.0f, -100.0f)));
  EXPECT_EQ(slots().getSlot(2)->getPreview(), nullptr);
}

// loadRecords keeps slot 1's hero. After the slot is emptied, as placing the hero would do,
// storeRecords writes the kept record back and the slot shows again.
TEST_F(HeroSlots, RecordsKeptAtTheStartComeBackWhenTheMissionIsLeft) {
  const HeroSlotRecord hero{0, 12.0f, 1, 1, "1"};
  m_state->setHeroSlot(1, hero);
  slots().loadRecords();
  m_state->setHeroSlot(1, HeroSlotRecord());
  slots().rebuild();
  EXPECT_FALSE(slots().getSlot(1)->isVisible()) << "placed on the battlefield";
  slots().storeRecords();
  EXPECT_EQ(m_state->getHeroSlot(1), hero);
  EXPECT_TRUE(slots().getSlot(1)->isVisible());
}

// 1 in use plus 40 bought would be 41, held to slots_total 3. In the management no widget with id
// 4 is built.
TEST_F(HeroSlots, DataThatPromisesMoreSlotsThanThereAreIsHeldToTheTotal) {
  m_state->setInt("hero_towers_additional", 40);
  EXPECT_EQ(slots().getSlotsInUse(), 3);
  m_state->m_manage_towers = true;
  slots().rebuild();
  EXPECT_EQ(slots().getWidget(4), nullptr);
}

// No setup beyond the base fixture: each test writes its own bar layout and then calls startUi.
class HeroSlotsData : public cBarFixture {};

// A total of 2^31 - 1 allocated a record for every slot, and a bought count
// added to it overflowed: out of range the counts keep their defaults.
TEST_F(HeroSlotsData, DamagedSlotCountsAreLoggedAndKeepTheirDefaults) {
  m_services.writeData("game/towers_bar.xml",
                       "<bar><hero slots_total=\"2147483647\" slots_in_use=\"-2147483649\"/><slots/></bar>");
  startUi();
  // Even with INT_MAX bought on top, the slots in use are expected to stay at 1.
  m_state->setInt("hero_towers_additional", INT_MAX);
  // The log is captured before the bar is built, because the warnings are checked right after its
  // construction.
  Harness::cLogCapture log;
  cTowersBar bar;
  EXPECT_TRUE(log.saw("(WW) File 'game/towers_bar.xml': 'slots_total' = '2147483647' is out of range [0, 64]."));
  EXPECT_TRUE(
      log.saw("(WW) File 'game/towers_bar.xml': 'slots_in_use' = '-2147483649' is out of range [0, 64]."));
  ASSERT_NE(bar.getHeroSlots(), nullptr);
  EXPECT_EQ(bar.getHeroSlots()->getSlotsInUse(), 1);
}

TEST_F(HeroSlotsData, WithoutSlotsTheyAreReported) {
  // A hero with neither a slots element nor a confirmation_dialog: three errors are logged and one
  // slot stays in use. A stored hero gets no button, yet draw and update still run, and update
  // picks nothing.
  m_services.writeData("game/towers_bar.xml", "<bar><hero slots_total=\"2\"/></bar>");
  startUi();
  Harness::cLogCapture log;
  cTowersBar bar;
  EXPECT_TRUE(log.saw("(EE) Slots not defined"));
  EXPECT_TRUE(log.saw("(EE) game/towers_bar.xml: no slots element; the hero slots have no tower buttons."));
  EXPECT_TRUE(log.saw("(EE) game/towers_bar.xml: hero has no confirmation_dialog; no slot can be bought."));
  ASSERT_NE(bar.getHeroSlots(), nullptr);
  EXPECT_EQ(bar.getHeroSlots()->getSlotsInUse(), 1);
  m_state->setHeroSlot(1, HeroSlotRecord{0, 1.0f, 0, 0, ""});
  bar.getHeroSlots()->rebuild();
  EXPECT_EQ(bar.getHeroSlots()->getSlot(1)->getHeroButton(), nullptr) << "no buttons to show";
  bar.draw();
  EXPECT_EQ(bar.update(0.1f, nullptr), -1);
}

}  // namespace
}  // namespace BarTest
