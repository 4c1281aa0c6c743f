// The upgrade and repair hints on the towers UI fixture, with the real
// tutorial manager in the progress: the towers manager offers the hint for
// a tower that qualifies, the tower is lit until the player selects it,
// then the panel's button glows until the player has upgraded or repaired
// it; the step is then done and never offered again. A step dropped on the
// way puts out whatever it had lit.
#include "game/controls/tutorial/tutorialtowerhint.h"

#include "bar_fixture.h"
#include "common/gui/pricebutton.h"
#include "game/combat/towerbase.h"
#include "game/controls/towerinfo.h"
#include "game/controls/tutorial/tutorialmanager.h"
#include "system/glow.h"

namespace BarTest {
namespace {

const Vector2 kCell(480.0f, 352.0f);

struct HintCase {
  const char* what;
  UInt type;
  Int button;
  Int max_sublevel;  // opened by the shop
  Float damage;
};

const HintCase kCases[] = {
    {"upgrade", kTutorialTowerUpgrade, cTowerInfo::kUpgradeNext, 3, 0.0f},
    {"repair", kTutorialTowerRepair, cTowerInfo::kRepair, 1, 60.0f},
};

class TutorialTowerHint : public cBarFixture {
 protected:
  void SetUp() override {
    cBarFixture::SetUp();
    setTutorialManagerFactory(&makeTutorialManager);
    startUi();
  }

  void TearDown() override {
    cBarFixture::TearDown();
    setTutorialManagerFactory(nullptr);
  }

  cTutorialManager& tutorial() { return *dynamic_cast<cTutorialManager*>(m_state->getTutorialManager()); }
  cTowerInfo& panel() { return *cTowerInfo::instance(); }
  Bool glows(Int button) { return panel().getButton(button)->glow().isOn(); }

  // A tower that qualifies for the case's hint, with money at hand; one
  // update of the towers manager offers the hint.
  cTowerBase* qualifyingTower(const HintCase& c) {
    m_state->m_money = 1000;
    unlock(0, c.max_sublevel);
    cTowerBase* tower = addTower(0, kCell);
    tower->setRecord(HeroSlotRecord{0, 1000.0f, 0, 0, ""});
    if (c.damage > 0.0f) tower->hit(c.damage, tower->getPosition());
    m_state->m_money = 500;
    m_towers->update(0.0f);
    return tower;
  }

  // A tap through the pointer, as the battle steps see it.
  void tap(const Vector2& at) {
    press(at);
    m_towers->update(0.0f);
    release();
    m_towers->update(0.0f);
    tutorial().update(0.0f);
  }

  Vector2 buttonPoint(Int id) {
    m_towers->drawInfo();
    return panel().getOrigin() + *panel().getButton(id)->getCurrentSprite()->getPosition() + Vector2(28.0f, 28.0f);
  }
};

TEST_F(TutorialTowerHint, LightsTheTowerThenTheButtonUntilThePlayerHasActed) {
  for (const HintCase& c : kCases) {
    m_towers->clearTowers();
    cTowerBase* tower = qualifyingTower(c);
    ASSERT_NE(tutorial().findStep(static_cast<Int>(c.type)), nullptr) << c.what;
    EXPECT_TRUE(tower->isHighlighted()) << c.what;
    tutorial().update(0.0f);
    EXPECT_EQ(tutorial().findStep(static_cast<Int>(c.type))->getState(), cTutorial::kStarted) << c.what;

    tap(tower->getPosition());
    ASSERT_EQ(panel().getTower(), tower) << c.what;
    EXPECT_FALSE(tower->isHighlighted()) << c.what;
    EXPECT_TRUE(glows(c.button)) << c.what;
    EXPECT_FALSE(tutorial().isStepDone(static_cast<Int>(c.type))) << c.what;

    tap(buttonPoint(c.button));
    EXPECT_TRUE(tutorial().isStepDone(static_cast<Int>(c.type))) << c.what;
    EXPECT_EQ(tutorial().findStep(static_cast<Int>(c.type)), nullptr) << c.what;
    EXPECT_FALSE(glows(c.button)) << c.what;

    m_towers->clearTowers();
    qualifyingTower(c);
    EXPECT_EQ(tutorial().getStepCount(), 0u) << c.what << ": offered once";
  }
}

TEST_F(TutorialTowerHint, ADroppedStepPutsOutWhatItLit) {
  for (const HintCase& c : kCases) {
    for (const Bool selected : {false, true}) {
      m_towers->clearTowers();
      m_towers->select(nullptr);
      cTowerBase* tower = qualifyingTower(c);
      ASSERT_NE(tutorial().findStep(static_cast<Int>(c.type)), nullptr) << c.what;
      if (selected) tap(tower->getPosition());
      EXPECT_EQ(glows(c.button), selected) << c.what;
      tutorial().removeStep(static_cast<Int>(c.type));
      EXPECT_FALSE(tower->isHighlighted()) << c.what;
      EXPECT_FALSE(glows(c.button)) << c.what;
      EXPECT_FALSE(tutorial().isStepDone(static_cast<Int>(c.type))) << c.what;
    }
  }
}

}  // namespace
}  // namespace BarTest
