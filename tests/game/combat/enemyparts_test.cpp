// The parts an enemy is built from: a cannon's reload, hold and aim, the
// troops a carrier releases, an aircraft's shadow and a smoke's place.
#include <memory>

#include "combat_fixture.h"
#include "game/combat/aircraft.h"
#include "game/combat/cannon.h"
#include "game/combat/enemybase.h"
#include "game/combat/smoke.h"
#include "game/combat/towerbase.h"
#include "game/combat/troopcarrier.h"
#include "xml/xml.h"

namespace CombatTest {
namespace {

constexpr Float kStep = 1.0f / 60.0f;

class EnemyParts : public cCombatFixture {
 protected:
  void SetUp() override {
    cCombatFixture::SetUp();
    start();
  }

  std::unique_ptr<cCannon> makeCannon(Float hold) {
    const std::string text = "<cannon bullet_name=\"shell\" attack_speed=\"0.5\" rotation_speed=\"1000\"/>";
    m_element = std::make_unique<Engine::cXML>(text.data(), static_cast<UInt>(text.size()));
    auto cannon = std::make_unique<cCannon>(m_element.get());
    cannon->setHoldTime(hold);
    return cannon;
  }

  std::unique_ptr<cTowerBase> makeTower(const Vector2& at) {
    auto tower = std::make_unique<cTowerBase>(towersDocument(), 0, m_hierarchy->getTower(0));
    tower->setPosition(at);
    return tower;
  }

  std::unique_ptr<Engine::cXML> m_element;
};

// Shots in ten seconds of a cannon that keeps one tower as its target.
int shotsInTenSeconds(cCannon& cannon, cTowerBase& tower) {
  int shots = 0;
  for (int i = 0; i < 600; ++i) {
    cannon.place(Vector2(0.0f, 0.0f), 0.0f);
    cannon.setTarget(&tower);
    if (cannon.update(kStep)) ++shots;
  }
  return shots;
}

TEST_F(EnemyParts, ACannonFiresEveryShotPeriodAfterItsHoldAndTheWaveStretchesThePeriod) {
  auto tower = makeTower(Vector2(50.0f, 0.0f));
  auto cannon = makeCannon(0.5f);
  EXPECT_EQ(shotsInTenSeconds(*cannon, *tower), 5);  // 0.5, 2.5, 4.5, 6.5, 8.5 s
  auto slower = makeCannon(0.5f);
  EnemyFactors factors;
  factors.m_speed_attack = 2.0f;
  slower->applyFactors(factors);
  EXPECT_FLOAT_EQ(slower->getShotPeriod(), 4.0f);
  EXPECT_EQ(shotsInTenSeconds(*slower, *tower), 3);  // 0.5, 4.5, 8.5 s
}

TEST_F(EnemyParts, ACannonWithoutHoldNeverStopsItsUnit) {
  auto tower = makeTower(Vector2(50.0f, 0.0f));
  auto cannon = makeCannon(0.0f);
  for (int i = 0; i < 300; ++i) {
    cannon->place(Vector2(0.0f, 0.0f), 0.0f);
    cannon->setTarget(tower.get());
    cannon->update(kStep);
    ASSERT_TRUE(cannon->isFreeToMove()) << i;
  }
}

TEST_F(EnemyParts, TwoTowersTakingTurnsKeepRestartingTheHold) {
  auto near = makeTower(Vector2(50.0f, 0.0f));
  auto far = makeTower(Vector2(0.0f, 60.0f));
  auto cannon = makeCannon(0.5f);
  int shots = 0;
  for (int i = 0; i < 300; ++i) {
    cannon->place(Vector2(0.0f, 0.0f), 0.0f);
    cannon->setTarget(i % 2 ? near.get() : far.get());
    if (cannon->update(kStep)) ++shots;
  }
  EXPECT_EQ(shots, 0);
  EXPECT_FALSE(cannon->isFreeToMove()) << "the unit stands while it waits";
}

TEST_F(EnemyParts, ACannonThatMayNotShootNeverTakesATarget) {
  auto tower = makeTower(Vector2(0.0f, 50.0f));
  auto cannon = makeCannon(0.0f);
  cannon->setMayShoot(false);
  cannon->place(Vector2(0.0f, 0.0f), 0.0f);
  cannon->setTarget(tower.get());
  EXPECT_FALSE(cannon->update(kStep));
  EXPECT_FLOAT_EQ(cannon->getAngle(), 0.0f) << "it keeps to the heading";
}

TEST_F(EnemyParts, ACarrierReleasesItsTroopsOneByOneWhereItDied) {
  cEnemyBase* carrier = spawn(5, 300.0f);
  const Float died_at = carrier->getDistance();
  carrier->hit(100.0f, cEnemyBase::kHitPlain);
  std::vector<int> release_steps;
  std::size_t troops = 0;
  Bool carrier_left = false;
  for (int i = 1; i <= 240; ++i) {
    m_enemies->update(kStep);
    std::size_t now = 0;
    carrier_left = true;
    for (const auto& unit : m_enemies->getEnemies()) {
      now += unit->getType() == 0;
      carrier_left = carrier_left && unit.get() != carrier;
    }
    if (now > troops) release_steps.push_back(i);
    troops = now;
    if (i == 1) {
      EXPECT_NEAR(m_enemies->getEnemies().back()->getDistance(), died_at, 0.001f);
    }
  }
  // 0, 1.5 and 3 s after the death; the carrier leaves after the third.
  ASSERT_EQ(release_steps.size(), 3u);
  EXPECT_EQ(release_steps[0], 1);
  EXPECT_NEAR(release_steps[1], 91, 1);
  EXPECT_NEAR(release_steps[2], 181, 2);
  EXPECT_TRUE(carrier_left);
}

TEST_F(EnemyParts, AnAircraftCastsItsShadowAndOtherUnitsNone) {
  const cAircraft& fighter = spawn(6, 10.0f)->getAircraft();
  EXPECT_TRUE(fighter.isActive());
  EXPECT_FLOAT_EQ(fighter.getAltitude(), 40.0f);
  EXPECT_FLOAT_EQ(fighter.getLowerAltitude(), 40.0f);
  EXPECT_EQ(fighter.getShadowColour(), 0x50000000u);
  EXPECT_FALSE(spawn(0, 10.0f)->getAircraft().isActive());
}

TEST_F(EnemyParts, ASmokeRidesAtItsOffsetAndHasNoEffectWithoutTheEffectsManager) {
  cEnemyBase* tank = spawn(4, 300.0f);
  for (int i = 0; i < 10; ++i) m_enemies->update(kStep);
  const cSmoke& smoke = *tank->getSmokes().front();
  EXPECT_FALSE(smoke.hasEmitter());
  EXPECT_NEAR(smoke.getWorldPosition().x, tank->getPosition().x - 30.0f, 0.01f);
  EXPECT_NEAR(smoke.getWorldPosition().y, tank->getPosition().y, 0.01f);
}

}  // namespace
}  // namespace CombatTest
