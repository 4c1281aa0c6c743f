// The tower info panel: its upgrade choices at each sublevel and branch,
// the prices it shows against what the upgrade charges, when repair is
// offered, the perk icons of the levels, where it stands on the screen, the
// range circle's colour and size, and a dragged tower that leaves it.
#include "game/controls/towerinfo.h"

#include <vector>

#include "bar_fixture.h"
#include "common/gui/upgradebutton.h"
#include "common/node.h"
#include "common/perks.h"
#include "game/combat/floatedtower.h"
#include "game/combat/towerbase.h"
#include "log_capture.h"
#include "system/gfxanimation2.h"
#include "system/gui/guimanager.h"

namespace BarTest {
namespace {

class TowerInfo : public cBarFixture {
 protected:
  void SetUp() override {
    cBarFixture::SetUp();
    // The UI starts with the default data before each test. TowerInfoData below does not start it,
    // so it can write its own data first.
    startUi();
  }

  cTowerInfo& panel() { return *cTowerInfo::instance(); }

  // A tower of type 0 on the cell at the point, experienced enough for any
  // level, selected.
  cTowerBase* selectedTower(const Vector2& at = Vector2(480.0f, 352.0f)) {
    cTowerBase* tower = addTower(0, at);
    // An experience of 1000 is enough for any level here, while the ShowsNoUpgrade test shows that
    // 10 is not.
    tower->setRecord(HeroSlotRecord{0, 1000.0f, 0, 0, ""});
    m_towers->select(tower);
    return tower;
  }

  std::vector<Int> visibleUpgrades() {
    std::vector<Int> ids;
    // Ids are walked in order from kUpgradeLeft to kUpgradeRight, so the expected lists are
    // written in that order.
    for (Int id = cTowerInfo::kUpgradeLeft; id <= cTowerInfo::kUpgradeRight; ++id)
      if (panel().getButton(id)->isVisible()) ids.push_back(id);
    return ids;
  }

  cUpgradeButton* upgradeButton(Int id) { return dynamic_cast<cUpgradeButton*>(panel().getButton(id)); }

  // A click on the panel's button through the pointer, as the battle steps
  // see it.
  void click(Int id) {
    const Vector2 at = panel().getOrigin() + *panel().getButton(id)->getCurrentSprite()->getPosition() +
                       Vector2(28.0f, 28.0f);
    // Each of the press and release is followed by an update, so the towers manager sees them as
    // separate steps.
    press(at);
    m_towers->update(0.0f);
    release();
    m_towers->update(0.0f);
  }
};

TEST_F(TowerInfo, OffersTheUpgradesOfTheSublevelAndTheOpenBranches) {
  const struct {
    const char* what;
    UInt level;
    Int left, right;
    const char* path;
    UInt choices;
    std::vector<Int> shown;
  } cases[] = {
      {"the next sublevel", 0, -1, -1, "", cTowerInfo::kNextLevel, {cTowerInfo::kUpgradeNext}},
      {"the last sublevel", 1, -1, -1, "", cTowerInfo::kNextLevel, {cTowerInfo::kUpgradeNext}},
      {"both branches open", 2, 1, 1, "", cTowerInfo::kLeftOfTwo | cTowerInfo::kRightOfTwo,
       {cTowerInfo::kUpgradeLeft, cTowerInfo::kUpgradeRight}},
      {"only the left branch", 2, 1, -1, "", cTowerInfo::kLeftAlone, {cTowerInfo::kUpgradeLeftAlone}},
      {"only the right branch", 2, 0, 2, "", cTowerInfo::kRightAlone, {cTowerInfo::kUpgradeRightAlone}},
      {"no branch open", 2, 0, -1, "", 0, {}},
      {"a hero's branch", 2, 1, 1, "1", cTowerInfo::kNextLevel, {cTowerInfo::kUpgradeNext}},
      {"a hero's branch still closed", 2, 1, -1, "1", 0, {}},
  };
  cTowerBase* tower = selectedTower();
  for (const auto& c : cases) {
    unlock(0, 3);
    unlock(1, c.left);
    unlock(2, c.right);
    tower->setRecord(HeroSlotRecord{0, 1000.0f, 0, 0, c.path});
    tower->setLevel(c.level);
    // setTower is called after the changes so that the panel works out its choices from the new
    // unlocks, record and level.
    panel().setTower(tower);
    EXPECT_EQ(panel().getChoices(), c.choices) << c.what;
    m_towers->drawInfo();
    EXPECT_EQ(visibleUpgrades(), c.shown) << c.what;
  }
}

TEST_F(TowerInfo, ShowsNoUpgradeWhileTheTowerCannotUpgrade) {
  cTowerBase* tower = selectedTower();
  unlock(0, 3);
  tower->setRecord(HeroSlotRecord{0, 10.0f, 0, 0, ""});
  m_towers->drawInfo();
  EXPECT_TRUE(visibleUpgrades().empty()) << "too little experience";
  tower->setRecord(HeroSlotRecord{0, 1000.0f, 0, 0, ""});
  unlock(0, 1);
  // setTower is called again so that the panel sees the lower unlock.
  panel().setTower(tower);
  m_towers->drawInfo();
  EXPECT_TRUE(visibleUpgrades().empty()) << "the shop has not opened sublevel 1";
}

TEST_F(TowerInfo, AnUpgradeShowsItsPriceWithTheRepairButChargesThePriceAlone) {
  unlock(0, 3);
  cTowerBase* tower = selectedTower();
  // A hit of 50 gives a repair cost of 25. The upgrade button shows 100 + 25, but the click
  // charges only 100, taking the money from 1000 to 900.
  tower->hit(50.0f, tower->getPosition());
  ASSERT_EQ(tower->getRepairCost(), 25) << "half of the repair value 50";
  m_state->m_money = 1000;
  m_towers->drawInfo();
  EXPECT_EQ(panel().getButton(cTowerInfo::kUpgradeNext)->getPrice(), 100 + 25);
  EXPECT_EQ(panel().getButton(cTowerInfo::kRepair)->getPrice(), 25);
  EXPECT_EQ(panel().getButton(cTowerInfo::kSell)->getPrice(), tower->getSellValue());
  click(cTowerInfo::kUpgradeNext);
  EXPECT_EQ(tower->getLevel(), 1u);
  EXPECT_EQ(m_state->m_money, 900);
  EXPECT_EQ(tower->getHealthPercent(), 100) << "the new level is whole";
}

TEST_F(TowerInfo, AnUpgradeTheMoneyDoesNotCoverWithTheRepairIsDisabled) {
  unlock(0, 3);
  cTowerBase* tower = selectedTower();
  tower->hit(50.0f, tower->getPosition());
  // 124 covers the 100 upgrade but not the 125 shown with the repair, so the button is disabled
  // and the click leaves level 0; 125 enables it.
  m_state->m_money = 124;
  m_towers->drawInfo();
  EXPECT_FALSE(panel().getButton(cTowerInfo::kUpgradeNext)->isEnabled());
  click(cTowerInfo::kUpgradeNext);
  EXPECT_EQ(tower->getLevel(), 0u);
  m_state->m_money = 125;
  m_towers->drawInfo();
  EXPECT_TRUE(panel().getButton(cTowerInfo::kUpgradeNext)->isEnabled());
}

TEST_F(TowerInfo, RepairIsOfferedOnlyForADamagedTowerWithMoneyAtHand) {
  const struct {
    const char* what;
    Float damage;
    Int money;
    Bool enabled;
  } cases[] = {
      {"whole", 0.0f, 500, false},
      {"no money", 40.0f, 0, false},
      {"damaged with money", 40.0f, 1, true},
  };
  for (const auto& c : cases) {
    m_towers->clearTowers();
    // The money is set to 1000 before the tower is placed, and only afterwards to the case's
    // amount.
    m_state->m_money = 1000;
    cTowerBase* tower = selectedTower();
    if (c.damage > 0.0f) tower->hit(c.damage, tower->getPosition());
    m_state->m_money = c.money;
    m_towers->drawInfo();
    EXPECT_EQ(panel().getButton(cTowerInfo::kRepair)->isEnabled(), c.enabled) << c.what;
  }
  // The last case's tower has 40 damage, more than 10 money covers, so all 10 is spent.
  m_state->m_money = 10;
  click(cTowerInfo::kRepair);
  EXPECT_EQ(m_state->m_money, 0) << "the repair takes what the money covers";
}

TEST_F(TowerInfo, EachUpgradeShowsThePerkOfItsLevel) {
  cTowerBase* tower = selectedTower();
  unlock(0, 3);
  m_towers->drawInfo();
  EXPECT_EQ(upgradeButton(cTowerInfo::kUpgradeNext)->getIcon(), g_perks->getGameIcon("perk_root"));
  unlock(1, 1);
  unlock(2, 1);
  // At level 2 with both branches open, the left perk costs 100 and the right costs 10. Upgrading
  // right replaces the selected tower with one whose node is named "right".
  tower->setLevel(2);
  panel().setTower(tower);
  m_towers->drawInfo();
  EXPECT_EQ(upgradeButton(cTowerInfo::kUpgradeLeft)->getIcon(), g_perks->getGameIcon("perk_left"));
  EXPECT_EQ(upgradeButton(cTowerInfo::kUpgradeRight)->getIcon(), g_perks->getGameIcon("perk_right"));
  EXPECT_EQ(panel().getButton(cTowerInfo::kUpgradeLeft)->getPrice(), 100);
  EXPECT_EQ(panel().getButton(cTowerInfo::kUpgradeRight)->getPrice(), 10);
  click(cTowerInfo::kUpgradeRight);
  ASSERT_NE(m_towers->getSelected(), nullptr);
  EXPECT_EQ(m_towers->getSelected()->getNode()->getTowerName(), "right");
  EXPECT_EQ(panel().getTower(), m_towers->getSelected()) << "the panel follows the new tower";
}

TEST_F(TowerInfo, StaysItsMarginsInsideTheScreen) {
  const struct {
    Vector2 tower, origin;
  } cases[] = {
      {Vector2(480.0f, 352.0f), Vector2(480.0f, 352.0f)},
      {Vector2(992.0f, 736.0f), Vector2(1024.0f - 120.0f, 768.0f - 110.0f)},
      {Vector2(32.0f, 32.0f), Vector2(100.0f, 90.0f)},
  };
  for (const auto& c : cases) {
    m_towers->clearTowers();
    m_state->m_money = 1000;
    selectedTower(c.tower);
    m_towers->drawInfo();
    EXPECT_EQ(panel().getOrigin(), c.origin) << c.tower.x << " " << c.tower.y;
  }
}

TEST_F(TowerInfo, TheRangeCircleIsGreenWhereTheTowerMayStandAndRedWhereNot) {
  cTowerBase* tower = selectedTower();
  m_towers->drawPlatforms();
  // A range of 100 gives a diameter of 200, drawn with a picture 256 across. 0x60 is the alpha of
  // both colours.
  EXPECT_FLOAT_EQ(panel().getRangeScale(), 2.0f * 100.0f / 256.0f);
  EXPECT_EQ(panel().getRangeColour(), 0x6080FF80u);
  m_towers->startDrag(0, kDragNewTower);
  // The floated tower becomes the panel's tower. Over the selected tower's own spot it turns red;
  // at (608, 352) it is green again.
  m_towers->build(true, tower->getPosition(), 0.0f);
  m_towers->drawFloated();
  EXPECT_EQ(panel().getTower(), m_towers->getFloated().getTower());
  EXPECT_EQ(panel().getRangeColour(), 0x60FF6060u) << "another tower stands there";
  m_towers->build(true, Vector2(608.0f, 352.0f), 0.0f);
  m_towers->drawFloated();
  EXPECT_EQ(panel().getRangeColour(), 0x6080FF80u);
}

TEST_F(TowerInfo, ADraggedTowerThatIsNotBuiltLeavesThePanel) {
  cTowerBase* tower = selectedTower();
  m_towers->startDrag(0, kDragNewTower);
  // At x = −300 the tower is not built. The floated tower is deleted, the count stays 1, and the
  // drawInfo that follows must use the selection.
  m_towers->build(true, Vector2(-300.0f, 352.0f), 0.0f);
  m_towers->drawFloated();
  m_towers->build(false, Vector2(-300.0f, 352.0f), 0.0f);
  EXPECT_EQ(m_towers->getTowerCount(), 1);
  EXPECT_EQ(panel().getTower(), tower) << "back on the selection, not on the deleted tower";
  m_towers->drawInfo();
}

// A press on the battlefield chooses the nearest tower within 35 units of
// it (towers_art's tower_max_test_radius); a press farther from every tower
// chooses none, which closes an open panel.
TEST_F(TowerInfo, APressChoosesTheNearestTowerWithinItsRadiusAndAFarPressCloses) {
  cTowerBase* a = addTower(0, Vector2(480.0f, 352.0f));
  cTowerBase* b = addTower(0, Vector2(608.0f, 352.0f));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  const struct {
    cTowerBase* open;
    Vector2 at;
    cTowerBase* chosen;
  } cases[] = {
      {nullptr, a->getPosition() + Vector2(0.0f, 30.0f), a},
      {nullptr, b->getPosition() - Vector2(30.0f, 0.0f), b},
      {nullptr, a->getPosition() + Vector2(0.0f, 36.0f), nullptr},
      {a, Vector2(100.0f, 700.0f), nullptr},
  };
  // A frame before the first press, as in the game: the pointer map learns
  // of the pointer when first asked, and never counts that as a press.
  m_towers->update(0.0f);
  frame();
  for (const auto& c : cases) {
    m_towers->select(c.open);
    press(c.at);
    m_towers->update(0.0f);
    release();
    m_towers->update(0.0f);
    EXPECT_EQ(m_towers->getSelected(), c.chosen) << c.at.x << " " << c.at.y;
  }
}

TEST_F(TowerInfo, ClosesWhenItsTowerIsSold) {
  selectedTower();
  m_state->m_money = 0;
  click(cTowerInfo::kSell);
  EXPECT_EQ(m_towers->getTowerCount(), 0);
  // A new tower sells for 60, added to zero money, and selling it closes the panel.
  EXPECT_EQ(m_state->m_money, 60) << "the sell value of a new tower";
  EXPECT_EQ(panel().getTower(), nullptr);
}

class TowerInfoData : public cBarFixture {};

TEST_F(TowerInfoData, ARangeWithoutADiameterIsScaledByOneAndReported) {
  // An 8 by 8 range with no diameter falls back to 1, so a range of 100 scales by 2 × 100 / 1 =
  // 200. Without gui data the panel has no buttons, and update returns 0.
  m_services.writeData("game/towerinfo.xml", "<info><range rect=\"0 0 8 8\"/></info>");
  Harness::cLogCapture log;
  startUi();
  EXPECT_TRUE(log.saw("(WW) game/towerinfo.xml: the range has no diameter above 0; 1 is used."));
  cTowerBase* tower = addTower(0, Vector2(480.0f, 352.0f));
  m_towers->select(tower);
  m_towers->drawPlatforms();
  EXPECT_FLOAT_EQ(cTowerInfo::instance()->getRangeScale(), 200.0f);
  m_towers->drawInfo();
  EXPECT_EQ(cTowerInfo::instance()->getButton(cTowerInfo::kRepair), nullptr) << "no gui, no buttons";
  EXPECT_EQ(cTowerInfo::instance()->update(0.0f, nullptr), 0);
}

}  // namespace
}  // namespace BarTest
