// Which enemy a tower's gun takes: range, the least remaining path, ties to
// the earliest spawned, immune types and the units earlier guns took.
#include "game/combat/enemymanager.h"

#include <memory>

#include "combat_fixture.h"
#include "common/node.h"
#include "game/combat/enemybase.h"

namespace CombatTest {
namespace {

class EnemyManager : public cCombatFixture {
 protected:
  void SetUp() override {
    cCombatFixture::SetUp();
    start();
    m_root = m_hierarchy->getTower(0);
  }
  const cNode* m_root = nullptr;
};

TEST_F(EnemyManager, TheLeastRemainingPathWinsAndTiesGoToTheEarliestSpawned) {
  cEnemyBase* first = spawn(0, 200.0f);
  cEnemyBase* second = spawn(0, 200.0f);
  cEnemyBase* ahead = spawn(0, 210.0f);
  const Vector2 at = first->getPosition() + Vector2(0.0f, 50.0f);
  EXPECT_EQ(m_enemies->findTarget(at, 100.0f, m_root, {}), ahead);
  EXPECT_EQ(m_enemies->findTarget(at, 100.0f, m_root, {ahead}), first);
  EXPECT_EQ(m_enemies->findTarget(at, 100.0f, m_root, {ahead, first}), second);
  EXPECT_EQ(m_enemies->findTarget(at, 100.0f, m_root, {ahead, first, second}), nullptr);
}

TEST_F(EnemyManager, AUnitIsInRangeOnlyStrictlyInsideItsRadiusPlusTheRange) {
  cEnemyBase* soldier = spawn(0, 200.0f);
  const Vector2 at(soldier->getPosition().x, soldier->getPosition().y + 40.0f);
  const Float d = (soldier->getPosition() - at).getLength();
  struct Case {
    Float range;
    Bool found;
  };
  for (const Case& c : {Case{d - 10.0f, false}, Case{d - 9.9f, true}, Case{d - 10.1f, false}})
    EXPECT_EQ(m_enemies->findTarget(at, c.range, m_root, {}) != nullptr, c.found) << c.range;
}

TEST_F(EnemyManager, AnImmuneTypeIsNeverTakenHoweverClose) {
  cEnemyBase* fighter = spawn(6, 200.0f);
  EXPECT_EQ(m_enemies->findTarget(fighter->getPosition(), 100.0f, m_root, {}), nullptr);
  cEnemyBase* soldier = spawn(0, 100.0f);
  EXPECT_EQ(m_enemies->findTarget(fighter->getPosition(), 200.0f, m_root, {}), soldier);
}

TEST_F(EnemyManager, ADyingUnitKeepsItsPlaceButIsNeverTaken) {
  cEnemyBase* carrier = spawn(5, 300.0f);
  cEnemyBase* soldier = spawn(0, 200.0f);
  carrier->hit(100.0f, cEnemyBase::kHitPlain);
  EXPECT_EQ(m_enemies->findTarget(carrier->getPosition(), 300.0f, m_root, {}), soldier);
  m_enemies->update(1.0f / 60.0f);
  EXPECT_EQ(m_enemies->getEnemies().front().get(), carrier) << "it stays while it releases troops";
}

TEST_F(EnemyManager, UnitsHaveIdsThatOutliveThemAndFindByIdForgetsTheDead) {
  cEnemyBase* soldier = spawn(0, 200.0f);
  const UInt id = soldier->getId();
  EXPECT_EQ(m_enemies->findById(id), soldier);
  soldier->hit(100.0f, cEnemyBase::kHitPlain);
  m_enemies->update(1.0f / 60.0f);
  EXPECT_EQ(m_enemies->findById(id), nullptr);
  EXPECT_NE(spawn(0, 100.0f)->getId(), id);
}

TEST_F(EnemyManager, KilledSoldiersAddUpOverTheProfileAndAreWrittenBackAtTheEnd) {
  m_state->setInt("enemy_soldiers_died", 998);
  m_enemies = std::make_unique<cEnemyManager>(m_world.get(), nullptr);
  spawn(0, 100.0f)->hit(100.0f, cEnemyBase::kHitPlain);
  spawn(1, 100.0f)->hit(500.0f, cEnemyBase::kHitPlain);
  spawn(0, 100.0f)->hit(100.0f, cEnemyBase::kHitPlain);
  m_enemies->update(1.0f / 60.0f);
  EXPECT_EQ(m_enemies->getSoldiersKilled(), 1000);
  m_enemies.reset();
  EXPECT_EQ(m_state->getInt("enemy_soldiers_died", 0), 1000);
}

}  // namespace
}  // namespace CombatTest
