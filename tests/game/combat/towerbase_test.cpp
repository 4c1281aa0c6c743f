// Towers: repair costs and partial repairs, sell values, the health in
// percent, experience up to the level's requirement, when an upgrade is
// possible, two guns taking two enemies, and the "ready_to_upgrade" sound.
#include "game/combat/towerbase.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

#include "combat_fixture.h"
#include "common/gamesoundmanager.h"
#include "common/node.h"
#include "common/towerart.h"
#include "game/combat/bulletbase.h"
#include "game/combat/enemybase.h"
#include "game/combat/floatedtower.h"
#include "game/combat/gun.h"
#include "log_capture.h"
#include "xml/xml.h"

namespace CombatTest {
namespace {

// Builds towers from the fixture's towers document and hierarchy nodes, and checks their
// behaviour. The tests cover repair cost, sell value and health percent derived from the health
// left, partial and capped repairs, and the bound on guns per art. They also cover level changes,
// experience from hits up to the level's requirement, when an upgrade is allowed, how two guns
// share targets, what a successor takes over, and when the ready-to-upgrade sound plays. Tests
// either construct a cTowerBase directly or place one with addTower and advance the battle with
// steps. kStep is one frame at 60 per second, for towers updated by hand.
constexpr Float kStep = 1.0f / 60.0f;

// Counts the "ready_to_upgrade" plays: the game's sound manager without a
// list logs each name it is asked to play.
class cReadySounds {
 public:
  // Points the game's global sound manager at this member so every play request during the test
  // reaches it; the destructor clears the global again so no later test sees a dangling pointer.
  cReadySounds() { g_game_sounds = &m_sounds; }
  ~cReadySounds() { g_game_sounds = nullptr; }
  // Copying is refused because the global points at this object's own member: a copy's destructor
  // would null the global while the original still expects it set.
  cReadySounds(const cReadySounds&) = delete;
  cReadySounds& operator=(const cReadySounds&) = delete;

  Int count() {
    Int plays = 0;
    // Each play leaves one such line in the captured log, so the number of matching lines is the
    // number of plays since this object was made.
    for (const std::string& line : m_log.lines()) plays += line == "(WW) Sound name 'ready_to_upgrade' not found.";
    return plays;
  }

 private:
  cGameSoundManager m_sounds;
  Harness::cLogCapture m_log;
};

class TowerBase : public cCombatFixture {
 protected:
  void SetUp() override {
    cCombatFixture::SetUp();
    start();
    // The first child of tower type 0's hierarchy node, named "left" in the fixture, is the node
    // most tests build on.
    m_left = m_hierarchy->getTower(0)->getChild(0);
  }

  // A tower on "left" (health 200, repair value 132, sell value 240) with
  // the health given.
  std::unique_ptr<cTowerBase> damaged(Float health) {
    // The full tower starts at 200 health; hitting it for 200 minus the wanted health leaves
    // exactly that, e.g. health 60 means a hit of 140.
    auto tower = std::make_unique<cTowerBase>(towersDocument(), 0, m_left);
    tower->hit(200.0f - health, Vector2());
    return tower;
  }

  const cNode* m_left = nullptr;
};

TEST_F(TowerBase, RepairCostSellValueAndHealthPercentFollowTheHealthLeft) {
  struct Case {
    Float health;
    Int repair_cost, sell_value, percent;
  };
  // The expected numbers follow the share of health lost. At 60 health, 140 of 200 is lost: 0.7 ×
  // 132 = 92.4 gives 92, and the remaining 0.3 × 240 = 72. At 199.5 the cost 0.33 rounds to 0, and
  // 99.75% shows as 100.
  for (const Case& c :
       {Case{60.0f, 92, 72, 30}, Case{199.5f, 0, 240, 100}, Case{100.0f, 66, 120, 50}, Case{200.0f, 0, 240, 100}}) {
    auto tower = damaged(c.health);
    EXPECT_EQ(tower->getRepairCost(), c.repair_cost) << c.health;
    EXPECT_EQ(tower->getSellValue(), c.sell_value) << c.health;
    EXPECT_EQ(tower->getHealthPercent(), c.percent) << c.health;
  }
}

TEST_F(TowerBase, APartialRepairRestoresThatShareOfTheDamage) {
  auto tower = damaged(60.0f);
  // With the cost 92, paying 46 leaves 46 of the 132 still owed. The expected health is therefore
  // 200 × (1 − 46/132) ≈ 130.3.
  tower->repair(46);
  EXPECT_NEAR(tower->getHealth(), 200.0f * (1.0f - 46.0f / 132.0f), 0.01f);
  auto full = damaged(60.0f);
  // Paying the whole cost of 92 brings the tower back to its full 200.
  full->repair(92);
  EXPECT_NEAR(full->getHealth(), 200.0f, 0.01f);
  auto over = damaged(60.0f);
  over->repair(1000);
  EXPECT_FLOAT_EQ(over->getHealth(), 200.0f) << "paying more never lifts it above full health";
}

TEST_F(TowerBase, ARepairWithoutRepairValueChangesNothing) {
  const std::string text = "<n health=\"100\" price=\"100\"/>";
  Engine::cXML element(text.data(), static_cast<UInt>(text.size()));
  // This node has health and price but no repair value, so a payment has nothing to restore.
  cNode unrepairable(&element, nullptr, 0, 1.0f, 0.0f);
  cTowerBase tower(towersDocument(), 0, &unrepairable);
  tower.hit(50.0f, Vector2());
  tower.repair(100);
  EXPECT_FLOAT_EQ(tower.getHealth(), 50.0f);
}

// A tower's guns are drawn and aimed every frame: an art listing more than a
// tower may is refused whole, and the tower stands without guns; one at the
// bound has them all.
TEST_F(TowerBase, AnArtPastTheGunsBoundGivesNoGunsAndOneAtItGivesThemAll) {
  const std::string node_text = "<n tower_name=\"bolt\" health=\"100\" price=\"100\"/>";
  Engine::cXML node_element(node_text.data(), static_cast<UInt>(node_text.size()));
  const cNode node(&node_element, nullptr, 0, 1.0f, 0.0f);
  for (const UInt guns : {1u, kMaxTowerGuns, kMaxTowerGuns + 1, 20000u}) {
    std::string art = "<t><towers><tower_a><bolt><guns>";
    // Each <g> element is one gun of the art, so the art lists exactly `guns` guns.
    for (UInt i = 0; i < guns; ++i) art += "<g bullet_name=\"shell\" rotation_speed=\"8\"/>";
    art += "</guns></bolt></tower_a></towers></t>";
    Engine::cXML document(art.data(), static_cast<UInt>(art.size()));
    const cTowerBase tower(&document, 0, &node);
    // Counts up to kMaxTowerGuns keep every gun; kMaxTowerGuns + 1 and 20000 both leave the tower
    // with none, not a truncated list.
    EXPECT_EQ(tower.getGuns().size(), guns <= kMaxTowerGuns ? guns : 0u) << guns;
  }
}

TEST_F(TowerBase, ALevelChangeRestoresFullHealthAndSetsTheGunsReload) {
  auto tower = damaged(60.0f);
  // 5 lies past the levels of "left"; the tower settles at level 2 and the record's sublevel
  // follows it.
  tower->setLevel(5);
  EXPECT_EQ(tower->getLevel(), 2u);
  EXPECT_FLOAT_EQ(tower->getHealth(), 200.0f);
  EXPECT_FLOAT_EQ(tower->getGuns().front()->getReloadPeriod(), 0.5f);
  EXPECT_EQ(tower->getRecord().m_sublevel, 2);
}

TEST_F(TowerBase, ExperienceIsThePowerFiredUpToTheLevelsRequirement) {
  cTowerBase* tower = addTower(0, Vector2(160.0f, 352.0f));
  ASSERT_NE(tower, nullptr);
  // The tower takes the enemy's path on the fixture's map, and the wave factors set the enemy up
  // for the run.
  spawn(0, 300.0f)->applyWaveFactors(EnemyFactors{0.1f, 1.0f, 1.0f, 1000.0f, 1.0f});
  std::vector<Float> seen;
  for (int i = 0; i < 900; ++i) {
    const Float before = tower->getExperience();
    steps(1);
    // Only frames where the experience changed are recorded, so `seen` holds one entry per rise.
    if (tower->getExperience() != before) seen.push_back(tower->getExperience());
  }
  ASSERT_GE(seen.size(), 10u);
  // Each hit adds 10, so the first ten rises read 10, 20 … 100; an eleventh would break the cap
  // below.
  for (std::size_t i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(seen[i], 10.0f * static_cast<Float>(i + 1));
  EXPECT_EQ(seen.size(), 10u) << "capped at the requirement of 100";
  EXPECT_FLOAT_EQ(tower->getRecord().m_experience, 100.0f);
}

TEST_F(TowerBase, AnUpgradeNeedsTheExperienceAndAnUnlockedSublevelOrChild) {
  // Built on the root node itself, whose sublevels must be bought before an upgrade is possible.
  cTowerBase tower(towersDocument(), 0, m_hierarchy->getTower(0));
  HeroSlotRecord record;
  record.m_type = 0;
  record.m_experience = 300.0f;
  tower.setRecord(record);
  EXPECT_FALSE(tower.canUpgrade()) << "the root's sublevel 1 is not bought";
  // Buying sublevels up to 3 unlocks sublevel 1, and 300 experience covers its requirement.
  m_hierarchy->getTower(0)->setMaxSublevel(3);
  EXPECT_TRUE(tower.canUpgrade());
  // At level 2 the next step is a child node; with both children locked there is nowhere to go.
  tower.setLevel(2);
  EXPECT_FALSE(tower.canUpgrade()) << "both children are still locked";
  m_hierarchy->getTower(0)->getChild(1)->setMaxSublevel(1);
  EXPECT_TRUE(tower.canUpgrade());
  // 299 is one short of the 300 the level asks for, so the unlocked child no longer helps.
  tower.setRecord(HeroSlotRecord{0, 299.0f, 0, 0, ""});
  EXPECT_FALSE(tower.canUpgrade()) << "short of the requirement";
}

TEST_F(TowerBase, TwoGunsTakeTwoEnemiesAndOneEnemyOnlyTheFirstGun) {
  cTowerBase* twin = addTower(1, Vector2(160.0f, 352.0f));
  ASSERT_NE(twin, nullptr);
  // The expected aim is the angle of the line from the tower to the enemy.
  const auto angleTo = [twin](const cEnemyBase* unit) {
    return (unit->getPosition() - twin->getPosition()).getAngle();
  };
  // The towers step before the enemies move: the aim is at where they were.
  cEnemyBase* behind = spawn(0, 300.0f);
  // Taken before the step, because the towers aim during the step before the enemy moves.
  Float to_behind = angleTo(behind);
  steps(1);
  const cGun& first = *twin->getGuns()[0];
  const cGun& second = *twin->getGuns()[1];
  EXPECT_FLOAT_EQ(first.getAimAngle(), to_behind);
  // A gun that found no target keeps its initial angle 0.
  EXPECT_FLOAT_EQ(second.getAimAngle(), 0.0f) << "the second gun found nothing";
  cEnemyBase* ahead = spawn(0, 600.0f);
  // Both angles are taken again before the step, since the enemy behind has moved meanwhile.
  const Float to_ahead = angleTo(ahead);
  to_behind = angleTo(behind);
  steps(1);
  // The newcomer has less path left, so it goes to the first gun and the older enemy to the
  // second.
  EXPECT_FLOAT_EQ(first.getAimAngle(), to_ahead) << "the least remaining path first";
  EXPECT_FLOAT_EQ(second.getAimAngle(), to_behind);
}

TEST_F(TowerBase, ATakenOverTowerKeepsPlaceExperienceRecordAndAim) {
  cTowerBase old(towersDocument(), 0, m_hierarchy->getTower(0));
  old.setPosition(Vector2(100.0f, 200.0f));
  // The old tower carries 250 experience, path "0" and sublevel 2 on the root.
  old.setRecord(HeroSlotRecord{0, 250.0f, 0, 2, "0"});
  old.getGuns().front()->setAngles(1.0f);
  cTowerBase next(towersDocument(), 0, m_left);
  // The successor takes over position, experience, path and gun angle. Its depth and sublevel come
  // from its own node "left": depth 1, sublevel 0. It keeps its own full health of 200.
  next.copyStateFrom(old);
  EXPECT_EQ(next.getPosition(), Vector2(100.0f, 200.0f));
  EXPECT_FLOAT_EQ(next.getExperience(), 250.0f);
  EXPECT_EQ(next.getRecord().m_depth, 1);
  EXPECT_EQ(next.getRecord().m_sublevel, 0);
  EXPECT_EQ(next.getRecord().m_path, "0");
  EXPECT_FLOAT_EQ(next.getGuns().front()->getAngle(), 1.0f);
  EXPECT_FLOAT_EQ(next.getHealth(), 200.0f);
}

TEST_F(TowerBase, AFieldTowerPlaysReadyToUpgradeOnceEachTimeItBecomesAbleToUpgrade) {
  // Unlocking the root's sublevels first, so the experience alone decides when an upgrade becomes
  // possible.
  m_hierarchy->getTower(0)->setMaxSublevel(3);
  cTowerBase* tower = addTower(0, Vector2(160.0f, 352.0f));
  ASSERT_NE(tower, nullptr);
  spawn(0, 300.0f)->applyWaveFactors(EnemyFactors{0.1f, 1.0f, 1.0f, 1000.0f, 1.0f});
  // Created after the tower and the enemy, so only plays from the stepping below are counted.
  cReadySounds sounds;
  Int steps_taken = 0;
  // Steps one frame at a time, so the step in which the tower became able to upgrade is the last
  // one taken; 900 frames bound the wait.
  while (!tower->canUpgrade() && steps_taken < 900) {
    EXPECT_EQ(sounds.count(), 0) << "short of the experience, step " << steps_taken;
    steps(1);
    ++steps_taken;
  }
  ASSERT_TRUE(tower->canUpgrade()) << "the hits gave the level's experience";
  EXPECT_EQ(sounds.count(), 1) << "in the step the last hit landed";
  // A further second of frames with the tower still able must not repeat the sound.
  steps(60);
  EXPECT_EQ(sounds.count(), 1) << "once, however long it stays able";

  ASSERT_TRUE(m_towers->upgrade(tower, true));
  steps(1);
  EXPECT_EQ(sounds.count(), 1) << "the next level asks for more experience";
  // Handing the tower 200 experience at sublevel 1 meets the next level's need, which plays the
  // sound a second time.
  tower->setRecord(HeroSlotRecord{0, 200.0f, 0, 1, ""});
  steps(2);
  EXPECT_EQ(sounds.count(), 2) << "once more at the next level";

  ASSERT_TRUE(m_towers->upgrade(tower, true));
  // At sublevel 2 with 300 experience the tower is ready in experience, but its only ways on are
  // the locked children.
  tower->setRecord(HeroSlotRecord{0, 300.0f, 0, 2, ""});
  steps(2);
  EXPECT_EQ(sounds.count(), 2) << "the last sublevel with both branches locked";
  // Unlocking the second child opens a way on, and the sound plays for the third time.
  m_hierarchy->getTower(0)->getChild(1)->setMaxSublevel(1);
  steps(2);
  EXPECT_EQ(sounds.count(), 3) << "a branch opened";
}

TEST_F(TowerBase, ATowerOffTheFieldOrWithNothingToUpgradeToStaysSilent) {
  const HeroSlotRecord seasoned{0, 1000.0f, 0, 0, ""};
  cReadySounds sounds;

  cTowerBase* locked = addTower(1, Vector2(160.0f, 352.0f));
  ASSERT_NE(locked, nullptr);
  // Type 1's next sublevel is not bought, so 1000 experience still cannot upgrade it.
  locked->setRecord(HeroSlotRecord{1, 1000.0f, 0, 0, ""});
  steps(2);
  EXPECT_FALSE(locked->canUpgrade());
  EXPECT_EQ(sounds.count(), 0) << "the next sublevel is not bought";

  m_hierarchy->getTower(0)->setMaxSublevel(3);
  // A tower constructed outside the manager and updated by hand is able to upgrade, yet must stay
  // silent.
  cTowerBase shown(towersDocument(), 0, m_hierarchy->getTower(0));
  shown.setRecord(seasoned);
  shown.update(kStep, true);
  EXPECT_TRUE(shown.canUpgrade());
  EXPECT_EQ(sounds.count(), 0) << "a tower made for a demonstration";

  m_towers->startDrag(0, kDragNewTower);
  ASSERT_NE(m_towers->getFloated().getTower(), nullptr);
  // The dragged tower gets enough experience, but dragging it for three frames must not play the
  // sound.
  m_towers->getFloated().getTower()->setRecord(seasoned);
  for (int i = 0; i < 3; ++i) m_towers->build(true, Vector2(480.0f, 352.0f), kStep);
  EXPECT_EQ(sounds.count(), 0) << "a dragged tower";
  // Releasing the drag builds the tower on the field; the next step plays the sound once.
  m_towers->build(false, Vector2(480.0f, 352.0f), kStep);
  steps(1);
  EXPECT_EQ(sounds.count(), 1) << "the dropped tower, on the field now";
}

// A tower's own number or its gun's out of range is logged with the file and
// the key and keeps the default.
class TowersOnDamagedData : public cCombatFixture {
 protected:
  // One case per data file. It holds the attributes put on the tower's root element and on its
  // single gun, the expected log text (null when nothing may be logged), and the radius and muzzle
  // x the tower must end with.
  struct Case {
    const char* root_attributes;
    const char* gun_attributes;
    const char* logged;
    Float radius;
    Float muzzle_x;
  };
};

TEST_F(TowersOnDamagedData, ANumberOutOfItsRangeIsLoggedWithTheFileAndKeepsTheDefault) {
  const Case cases[] = {
      {"self_radius=\"NaN\"", "", "'self_radius' = 'NaN' is out of range [0, 1000].", 20.0f, 0.0f},
      {"self_radius=\"-1\"", "", "'self_radius' = '-1' is out of range [0, 1000].", 20.0f, 0.0f},
      {"self_radius=\"2147483648\"", "", "'self_radius' = '2147483648' is out of range [0, 1000].", 20.0f, 0.0f},
      {"", "position=\"1e9 0\"", "'position' = '1e9 0' is out of range [-1000, 1000].", 20.0f, 0.0f},
      {"", "position=\"-2147483649 NaN\"", "'position' = '-2147483649 NaN' is out of range [-1000, 1000].", 20.0f,
       0.0f},
      {"", "rotation_speed=\"NaN\"", "'rotation_speed' = 'NaN' is out of range [0, 100000].", 20.0f, 0.0f},
      {"", "forestalling=\"-1\"", "'forestalling' = '-1' is out of range [0, 10000].", 20.0f, 0.0f},
      {"", "animation_speed=\"2147483647\"", "'animation_speed' = '2147483647' is out of range [0, 100000].", 20.0f,
       0.0f},
      {"", "position=\"-1 0\"", nullptr, 20.0f, -1.0f},
  };
  // Every file is written before start(), so all are in place when the services begin; file i
  // belongs to case i.
  for (std::size_t i = 0; i < std::size(cases); ++i)
    m_services.writeData("game/towers_" + std::to_string(i) + ".xml",
                         std::string("<towers_art><towers><tower_a><root ") + cases[i].root_attributes +
                             "><guns><gun bullet_name=\"bolt\" " + cases[i].gun_attributes +
                             "/></guns></root></tower_a></towers></towers_art>");
  start();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const String file = "game/towers_" + std::to_string(i) + ".xml";
    Harness::cLogCapture log;
    Engine::cXML document(file);
    const cTowerBase tower(&document, 0, m_hierarchy->getTower(0));
    // 20 is the radius kept whenever self_radius is refused; no case sets a valid radius.
    EXPECT_EQ(tower.getRadius(), c.radius) << file;
    ASSERT_EQ(tower.getGuns().size(), 1u) << file;
    cGun& gun = *tower.getGuns().front();
    // With the gun moved to the origin, the muzzle's x is the offset read from the gun's position.
    // A refused position leaves it 0, and the valid "-1 0" gives −1.
    gun.setPosition(Vector2(0.0f, 0.0f));
    EXPECT_EQ(gun.getMuzzle().x, c.muzzle_x) << file;
    if (c.logged) {
      // The warning names the file and the key with its text, e.g. "(WW) File 'game/towers_0.xml':
      // 'self_radius' = 'NaN' is out of range [0, 1000]."
      const std::string line = "(WW) File '" + file + "': " + c.logged;
      EXPECT_TRUE(log.saw(line)) << "logged no: " << line;
    } else {
      // The in-range case must log no fault at all.
      EXPECT_TRUE(log.faults().empty()) << file;
    }
  }
}

}  // namespace
}  // namespace CombatTest
