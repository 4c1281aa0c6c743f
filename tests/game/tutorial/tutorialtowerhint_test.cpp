// The upgrade and repair hints on the towers UI fixture, with the real
// tutorial manager in the progress: the towers manager offers the hint for
// a tower that qualifies, the tower is lit until the player selects it,
// then the panel's button glows until the player has upgraded or repaired
// it; the step is then done and never offered again. A step dropped on the
// way puts out whatever it had lit. The battle stops for the hint only when
// the hint will show.
#include "game/controls/tutorial/tutorialtowerhint.h"

#include <memory>
#include <string>

#include "bar_fixture.h"
#include "common/gui/pricebutton.h"
#include "common/gui/tooltip.h"
#include "common/profilekeys.h"
#include "game/combat/towerbase.h"
#include "game/controls/battlefield.h"
#include "game/controls/towerinfo.h"
#include "game/controls/tutorial/tutorialmanager.h"
#include "system/glow.h"

namespace BarTest {
namespace {

const Vector2 kCell(480.0f, 352.0f);

struct HintCase {
  const char* what;
  UInt type;
  UInt tip;  // the hint it queues
  Int button;
  Int max_sublevel;  // opened by the shop
  Float damage;
};

const HintCase kCases[] = {
    {"upgrade", kTutorialTowerUpgrade, 3, cTowerInfo::kUpgradeNext, 3, 0.0f},
    {"repair", kTutorialTowerRepair, 4, cTowerInfo::kRepair, 1, 60.0f},
};

// The hints' file: the upgrade hint is 3, the repair hint 4.
const char* const kTips =
    "<t required_timeout=\"0.5\"><tips><tip text=\"a\" width=\"100\"/><tip text=\"b\" width=\"100\"/>"
    "<tip text=\"c\" width=\"100\"/><tip text=\"upgrade\" width=\"100\"/><tip text=\"repair\" width=\"100\"/>"
    "</tips></t>";

// The battlefield as the hints see it: only its pause is watched.
class cPauseWatch : public iBattlefield {
 public:
  Bool isInputBlocked() const override { return false; }
  void highlightPauseButton(Bool) override {}
  void setPaused(Bool on) override { paused = on; }
  cTowersManager* getTowers() const override { return nullptr; }
  cTowersBar* getTowersBar() const override { return nullptr; }
  cPanZoom* getPanZoom() const override { return nullptr; }

  Bool paused = false;
};

class TutorialTowerHint : public cBarFixture {
 protected:
  void SetUp() override {
    cBarFixture::SetUp();
    m_services.writeData("common/tooltip.xml", kTips);
    setTutorialManagerFactory(&makeTutorialManager);
    startUi();
    m_tips = std::make_unique<cToolTip>();
    g_tool_tip = m_tips.get();
    setBattlefield(&m_battlefield);
  }

  void TearDown() override {
    setBattlefield(nullptr);
    g_tool_tip = nullptr;
    m_tips.reset();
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

  std::unique_ptr<cToolTip> m_tips;
  cPauseWatch m_battlefield;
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

// A player who saw the hint once (and left the step undone) meets the step
// again in a later mission: the tower glows, but no hint shows, so the
// battle must go on.
TEST_F(TutorialTowerHint, TheBattleStopsOnlyForAHintThatWillShow) {
  for (const HintCase& c : kCases)
    for (const Bool seen_before : {false, true}) {
      const std::string what = std::string(c.what) + (seen_before ? ", hint seen before" : ", new hint");
      m_towers->clearTowers();
      tutorial().removeStep(static_cast<Int>(c.type));
      m_state->setInt(formatProfileKey(kKeyTipShown, static_cast<Int>(c.tip)), seen_before ? 1 : 0);
      m_tips->loadShownFlags();
      m_battlefield.paused = false;
      qualifyingTower(c);
      ASSERT_NE(tutorial().findStep(static_cast<Int>(c.type)), nullptr) << what;
      EXPECT_EQ(m_battlefield.paused, !seen_before) << what;
      EXPECT_EQ(m_tips->getQueueLength(), seen_before ? 0u : 1u) << what;
      m_tips->clear();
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
