// The units' places the bullets test their blasts against: in step with the
// unit list through spawns, troops released, removals and a clear, and a
// blast over them hurts the same units by the same amounts as a walk of
// every unit.
#include "game/combat/enemyplaces.h"

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "combat_fixture.h"
#include "common/node.h"
#include "game/combat/enemybase.h"
#include "xml/xml.h"

namespace CombatTest {
namespace {

// Each test starts with the fixture's start() already run. kStep is one update at 60 per second,
// and the type numbers are the first argument spawn takes.
class EnemyPlaces : public cCombatFixture {
 protected:
  static constexpr Float kStep = 1.0f / 60.0f;
  static constexpr UInt kSoldier = 0;
  static constexpr UInt kTruck = 1;
  static constexpr UInt kCarrier = 5;
  static constexpr UInt kFighter = 6;
  // The blast radius of the fixture's "bolt" at every level.
  static constexpr Float kBlast = 20.0f;

  void SetUp() override {
    cCombatFixture::SetUp();
    start();
  }

  // Compares the places at index i with unit i of getEnemies(), so the places must keep the list's
  // order as well as its length. The size check is an ASSERT, so on a mismatch it returns from
  // this helper before the loop can index past either side. `when` names the step that failed.
  void expectInStep(const char* when) {
    const auto& units = m_enemies->getEnemies();
    const cEnemyPlaces& places = m_enemies->getPlaces();
    ASSERT_EQ(places.size(), units.size()) << when;
    for (std::size_t i = 0; i < units.size(); ++i) {
      const cEnemyBase& unit = *units[i];
      EXPECT_EQ(places.getX(i), unit.getPosition().x) << when << ", unit " << i;
      EXPECT_EQ(places.getY(i), unit.getPosition().y) << when << ", unit " << i;
      EXPECT_EQ(places.getRadius(i), unit.getRadius()) << when << ", unit " << i;
      EXPECT_EQ(places.getId(i), unit.getId()) << when << ", unit " << i;
      EXPECT_EQ(places.getType(i), static_cast<UInt>(unit.getType())) << when << ", unit " << i;
      EXPECT_EQ(places.getRemainingPath(i), unit.getRemainingPath()) << when << ", unit " << i;
      EXPECT_EQ(places.wasTargetable(i), unit.isTargetable()) << when << ", unit " << i;
    }
  }

  // The XML element and the node are held in members because the node is built on the element's
  // pointer and is returned by reference. A second call destroys the node that an earlier call
  // returned.
  const cNode& node(const char* coefficients) {
    const std::string text = std::string("<n hit_coefficient=\"") + coefficients + "\"/>";
    m_element = std::make_unique<Engine::cXML>(text.data(), static_cast<UInt>(text.size()));
    m_node = std::make_unique<cNode>(m_element.get(), nullptr, 0, 1.0f, 1.0f);
    return *m_node;
  }

  std::unique_ptr<Engine::cXML> m_element;
  std::unique_ptr<cNode> m_node;
};

TEST_F(EnemyPlaces, FollowTheListThroughSpawnsReleasedTroopsRemovalsAndAClear) {
  expectInStep("no unit");
  cEnemyBase* carrier = spawn(kCarrier, 300.0f);
  spawn(kTruck, 200.0f);
  expectInStep("spawned");
  cEnemyBase* soldier = spawn(kSoldier, 100.0f);
  spawn(kFighter, 50.0f);
  // These two spawns come after the places were already read once, so they must be added to places
  // that already exist.
  expectInStep("spawned after the places were made");
  m_enemies->update(kStep);
  expectInStep("moved");
  // Any id above this one is counted below as a troop the carrier released.
  const UInt last_spawned = m_enemies->getEnemies().back()->getId();
  const UInt soldier_id = soldier->getId();
  // A plain hit of 100 on each: by the next update the soldier is gone, which the assert checks,
  // and the carrier has let out its first troop.
  carrier->hit(100.0f, cEnemyBase::kHitPlain);
  soldier->hit(100.0f, cEnemyBase::kHitPlain);
  m_enemies->update(kStep);
  ASSERT_EQ(m_enemies->findById(soldier_id), nullptr);
  expectInStep("a unit removed and the first troop released");
  UInt released = 0;
  // Runs at most 400 steps, about 6.7 s, until three newer ids are counted. The places are checked
  // after every step, and `released` is recounted from zero each pass.
  for (int i = 0; i < 400 && released < 3; ++i) {
    m_enemies->update(kStep);
    expectInStep("troops released");
    released = 0;
    for (const auto& unit : m_enemies->getEnemies()) released += unit->getId() > last_spawned ? 1 : 0;
  }
  EXPECT_EQ(released, 3u);
  // After a clear, both the list and the places must be empty, and a spawn must start them over
  // together.
  m_enemies->clear();
  expectInStep("cleared");
  spawn(kSoldier, 100.0f);
  expectInStep("spawned after the clear");
}

// A tower's bullet at a random point of a field of units: each unit takes
// what a walk over all of them gives it (the target whatever its distance,
// the others by their distance, immune types nothing), and no other.
TEST_F(EnemyPlaces, ABlastHurtsTheSameUnitsByTheSameAmountsAsAWalkOfEveryUnit) {
  // A fixed seed makes the field, aims, targets and levels the same on every run.
  std::mt19937 random(31);
  std::uniform_real_distribution<Float> along(0.0f, 1000.0f);
  const UInt types[] = {kSoldier, kTruck, kCarrier, kFighter};
  for (int i = 0; i < 61; ++i) spawn(types[random() % 4], along(random));
  // Read by getHitCoefficient with the unit's type as index: soldier 0.5, truck 1, carrier 2 and
  // fighter 0, so fighters are the immune type.
  const cNode& by = node("0.5 1 1 1 1 2 0 1 1");
  std::uniform_real_distribution<Float> across(370.0f, 430.0f);
  std::size_t hurt = 0;
  for (int round = 0; round < 300; ++round) {
    // Every 20th round the units move one step, so the places must follow moves made between
    // blasts.
    if (round % 20 == 19) m_enemies->update(kStep);
    const auto& units = m_enemies->getEnemies();
    const Vector2 aim(along(random), across(random));
    const UInt pick = static_cast<UInt>(random() % 4);
    // A fixed id 0 or 99999 each about a quarter of the time, otherwise a live unit's id.
    const UInt target = pick == 0 ? 0 : pick == 1 ? 99999 : units[random() % units.size()]->getId();
    // The level is 0, 1 or 2. The blast reach does not depend on it, because kBlast holds at every
    // level.
    const Float power = m_bullets->createForTower("bolt", aim, aim, &by, static_cast<UInt>(random() % 3), target);
    std::vector<Float> expected;
    // The expected health is taken before the bullet update, from the same walk. For example, a
    // unit of radius 10 has reach 30; at d = 15 it loses (1 - 15/30) * power * c, half the hit.
    // Units already at 0 health and types with c = 0 keep their health.
    for (const auto& owned : units) {
      const cEnemyBase& unit = *owned;
      Float health = unit.getHealth();
      const Float c = by.getHitCoefficient(static_cast<UInt>(unit.getType()));
      const Float reach = unit.getRadius() + kBlast;
      const Float d = (unit.getPosition() - aim).getLength();
      if (health > 0.0f && c > 0.0f) {
        if (unit.getId() == target)
          health -= power * c;
        else if (d <= reach)
          health -= (1.0f - d / reach) * power * c;
      }
      expected.push_back(health);
    }
    m_bullets->update(kStep);
    // `units` refers to the live list; this check makes sure the update neither added nor removed
    // units, so index i still matches expected[i].
    ASSERT_EQ(units.size(), expected.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
      // The health is compared exactly, not within a tolerance.
      EXPECT_EQ(units[i]->getHealth(), expected[i]) << "round " << round << ", unit " << i;
      // Counts every unit below full health in every round, including damage from earlier rounds,
      // so it only shows that some blast landed.
      if (expected[i] != units[i]->getMaxHealth()) ++hurt;
    }
  }
  EXPECT_GT(hurt, 0u);
}

}  // namespace
}  // namespace CombatTest
