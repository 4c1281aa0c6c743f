// Enemy units on a straight road: the sideways offset, movement in path
// samples, slow and defence rules, wave factors, damage, burning that does
// not need its effect, the end of the road and the shoot period.
#include "game/combat/enemybase.h"

#include <climits>
#include <cmath>

#include "combat_fixture.h"
#include "game/combat/cannon.h"
#include "game/world/path.h"
#include "log_capture.h"

namespace CombatTest {
namespace {

// Sixty steps of this length make one second of battle, which is how the tests below turn step
// counts into seconds and path samples.
constexpr Float kStep = 1.0f / 60.0f;

// Starts the mission in SetUp, so every test here begins with the world, the road and the three
// managers ready, using the fixture's own enemy data.
class EnemyBase : public cCombatFixture {
 protected:
  void SetUp() override {
    cCombatFixture::SetUp();
    start();
  }
};

// A soldier is expected to sit exactly on the road at y 400. Each of twenty trucks may drift up to
// 10 on either axis, but subtracting its deviation must always land it back on the road, so the
// offset stays fixed rather than wandering.
TEST_F(EnemyBase, PathDeviationKeepsAFixedOffsetFromTheRoad) {
  cEnemyBase* soldier = spawn(0, 100.0f);
  EXPECT_NEAR(soldier->getPosition().y, 400.0f, 0.01f);
  for (int i = 0; i < 20; ++i) {
    cEnemyBase* truck = spawn(1, 100.0f);
    const Vector2 deviation = truck->getDeviation();
    EXPECT_LE(std::fabs(deviation.x), 10.0f);
    EXPECT_LE(std::fabs(deviation.y), 10.0f);
    EXPECT_NEAR(truck->getPosition().y - deviation.y, 400.0f, 0.01f);
  }
}

// Sixty steps are one second. The move from 100 to 160 shows a speed of 60 samples a second; under
// a 0.5 slow the next second adds only 30, reaching 190.
TEST_F(EnemyBase, SpeedIsPathSamplesASecondAndASlowScalesIt) {
  cEnemyBase* soldier = spawn(0, 100.0f);
  for (int i = 0; i < 60; ++i) m_enemies->update(kStep);
  EXPECT_NEAR(soldier->getDistance(), 160.0f, 0.01f);
  soldier->applySlow(0.5f, 2.0f);
  for (int i = 0; i < 60; ++i) m_enemies->update(kStep);
  EXPECT_NEAR(soldier->getDistance(), 190.0f, 0.01f);
}

// The first slow is 0.5 for 2 s. Case one: 0.8 at 0.5 s is weaker and is ignored, so 0.5 stays.
// Case two: an equal 0.5 at 1.5 s keeps 0.5. Case three: 0.3 is stronger and replaces it. Case
// four: at 2.5 s the first slow has ended, so 0.8 is taken.
TEST_F(EnemyBase, AStrongerOrEqualSlowReplacesARunningOneAndAWeakerWaits) {
  struct Case {
    Float second_factor, second_time, wait;
    Float expected_factor;
  };
  // A weaker slow keeps the stronger until it runs out; an equal one
  // restarts the time; a slow that ran out is replaced by anything.
  for (const Case& c : {Case{0.8f, 5.0f, 0.5f, 0.5f}, Case{0.5f, 2.0f, 1.5f, 0.5f}, Case{0.3f, 1.0f, 0.5f, 0.3f},
                        Case{0.8f, 5.0f, 2.5f, 0.8f}}) {
    cEnemyBase* soldier = spawn(0, 100.0f);
    soldier->applySlow(0.5f, 2.0f);
    // Adding 0.5 before truncating rounds the wait to the nearest step, so 1.5 s becomes exactly
    // 90 steps.
    for (int i = 0; i < static_cast<int>(c.wait * 60.0f + 0.5f); ++i) soldier->update(kStep);
    soldier->applySlow(c.second_factor, c.second_time);
    EXPECT_FLOAT_EQ(soldier->getSlowFactor(), c.expected_factor) << c.second_factor << " after " << c.wait;
  }
  // The second 90 steps take the total to 3 s, which is past the first 2 s slow. The factor can
  // only still be 0.5 if the equal slow applied at 1.5 s restarted the timer.
  cEnemyBase* soldier = spawn(0, 100.0f);
  soldier->applySlow(0.5f, 2.0f);
  for (int i = 0; i < 90; ++i) soldier->update(kStep);
  soldier->applySlow(0.5f, 2.0f);
  for (int i = 0; i < 90; ++i) soldier->update(kStep);
  EXPECT_FLOAT_EQ(soldier->getSlowFactor(), 0.5f) << "an equal slow restarts its time";
}

// The second 0.5 at 0.75 s is not strictly stronger, so it is dropped, and the first timer runs
// out after 60 of the 65 steps. Then, under 0.5, a hit of 5 takes 10 from the soldier's 30 health,
// leaving 20.
TEST_F(EnemyBase, OnlyAStrictlyStrongerDefenceReplacesARunningOneAndItMultipliesTheDamage) {
  cEnemyBase* soldier = spawn(0, 100.0f);
  soldier->applyDefense(0.5f, 1.0f);
  for (int i = 0; i < 45; ++i) soldier->update(kStep);
  soldier->applyDefense(0.5f, 1.0f);
  for (int i = 0; i < 20; ++i) soldier->update(kStep);
  EXPECT_FLOAT_EQ(soldier->getDefenseFactor(), 1.0f) << "the first timer ran out unchanged";
  soldier->applyDefense(0.5f, 1.0f);
  soldier->hit(5.0f, cEnemyBase::kHitPlain);
  EXPECT_FLOAT_EQ(soldier->getHealth(), 20.0f);
  // Because a factor of 0 is read as no defence, the next hit of 5 takes exactly 5.
  soldier->applyDefense(0.0f, 1.0f);
  soldier->hit(5.0f, cEnemyBase::kHitPlain);
  EXPECT_FLOAT_EQ(soldier->getHealth(), 15.0f) << "a defence of 0 counts as none";
}

// The truck's base values, inferred from the checks, are 100 health, 7 money and a speed of 60. A
// health factor of 1.5 gives 150 health and 7 × 1.5 = 10.5, which rounds to 11 money. A factor of
// 0.5 halves the health but leaves the money at 7. A speed factor of 2 gives 120.
TEST_F(EnemyBase, WaveFactorsScaleSpeedHealthAndNeverLowerTheMoney) {
  struct Case {
    Float health_factor;
    UInt money;
    Float health;
  };
  for (const Case& c : {Case{1.5f, 11, 150.0f}, Case{0.5f, 7, 50.0f}, Case{1.0f, 7, 100.0f}}) {
    cEnemyBase* truck = spawn(1, 10.0f);
    EnemyFactors factors;
    factors.m_health = c.health_factor;
    factors.m_speed_move = 2.0f;
    truck->applyWaveFactors(factors);
    EXPECT_EQ(truck->getMoney(), c.money) << c.health_factor;
    EXPECT_FLOAT_EQ(truck->getMaxHealth(), c.health);
    EXPECT_FLOAT_EQ(truck->getSpeed(), 120.0f);
  }
}

// Health 30 minus 29 leaves 1, which reads as 4 percent. The next hit kills, paying 3 once. A
// third hit leaves health at −4 and the money unchanged.
TEST_F(EnemyBase, AKillPaysOnceAndADeadUnitTakesNoMoreDamage) {
  cEnemyBase* soldier = spawn(0, 100.0f);
  m_state->m_money = 0;
  soldier->hit(29.0f, cEnemyBase::kHitPlain);
  EXPECT_EQ(soldier->getHealthPercent(), 4);
  EXPECT_TRUE(soldier->isTargetable());
  soldier->hit(5.0f, cEnemyBase::kHitPlain);
  EXPECT_FALSE(soldier->isTargetable());
  EXPECT_EQ(m_state->m_money, 3);
  EXPECT_EQ(m_state->m_enemies_killed, 1);
  soldier->hit(5.0f, cEnemyBase::kHitPlain);
  EXPECT_FLOAT_EQ(soldier->getHealth(), -4.0f);
  EXPECT_EQ(m_state->m_money, 3);
  m_enemies->update(kStep);
  EXPECT_FALSE(m_enemies->hasEnemies()) << "without death effects it leaves at its next step";
  EXPECT_EQ(m_enemies->getSoldiersKilled(), 1);
}

// Adding a pay of 3 to INT_MAX − 1 would overflow, so the money is held at INT_MAX.
TEST_F(EnemyBase, AKillsPayStopsAtTheLargestInt) {
  cEnemyBase* soldier = spawn(0, 100.0f);
  m_state->m_money = INT_MAX - 1;
  soldier->hit(100.0f, cEnemyBase::kHitPlain);
  EXPECT_EQ(m_state->m_money, INT_MAX);
}

// The fire hit leaves 1 health. One second of burning takes 0.5 of it. The further 61 manager
// steps burn through the rest, and that death still pays 3.
TEST_F(EnemyBase, BurningGoesOnWithoutItsEffectAndABurnKillPays) {
  cEnemyBase* soldier = spawn(0, 100.0f);
  m_state->m_money = 0;
  soldier->hit(29.0f, cEnemyBase::kHitSetsOnFire);
  EXPECT_TRUE(soldier->isBurning());
  for (int i = 0; i < 60; ++i) soldier->update(kStep);
  EXPECT_NEAR(soldier->getHealth(), 0.5f, 0.001f);
  for (int i = 0; i < 61; ++i) m_enemies->update(kStep);
  EXPECT_FALSE(m_enemies->hasEnemies());
  EXPECT_EQ(m_state->m_money, 3);
}

// Starting 0.4 samples before the end leaves no whole sample of path, so the remaining path is 0.
// A single step then carries the unit past the end.
TEST_F(EnemyBase, TheEndOfTheRoadCostsALifeAndTheRemainingPathNeverWraps) {
  cPath* road = m_world->findPath(0);
  const Float end = static_cast<Float>(road->getSampleCount());
  cEnemyBase* soldier = spawn(0, end - 0.4f);
  EXPECT_EQ(soldier->getRemainingPath(), 0u);
  EXPECT_EQ(soldier->getPositionAhead(30.0f).x, soldier->getPosition().x) << "no point past the end";
  m_enemies->update(kStep);
  EXPECT_FALSE(m_enemies->hasEnemies());
  EXPECT_EQ(m_state->m_lives, 4);
}

// No path has the id 0xFFFFFFFF. The spawn still returns a unit, and the manager drops it, with an
// error line, at the first update.
TEST_F(EnemyBase, AUnitWithoutItsPathLeavesAtItsFirstStep) {
  Harness::cLogCapture log;
  ASSERT_NE(m_enemies->spawn(0, 0xFFFFFFFFu, 7, 0.0f), nullptr);
  m_enemies->update(kStep);
  EXPECT_FALSE(m_enemies->hasEnemies());
  EXPECT_TRUE(log.saw("(EE) Incorrect enemy (type 0) path!"));
}

// Type 3 units are spawned at distance 0. Only the 1st and 3rd may shoot, and the count starts
// again after clear().
TEST_F(EnemyBase, EveryShootPeriodthUnitOfATypeMayShootCountedSinceTheLastClear) {
  const Bool expected[] = {true, false, true, false};
  for (Bool may_shoot : expected) EXPECT_EQ(spawn(3)->getCannons().front()->mayShoot(), may_shoot);
  m_enemies->clear();
  EXPECT_TRUE(spawn(3)->getCannons().front()->mayShoot());
}

// Type 2 has no element, so it spawns nothing and has kind −1, as does type 9. The other types'
// kinds are read from the file.
TEST_F(EnemyBase, TypesWithoutAnElementAreRefusedAndKindsComeFromTheFile) {
  EXPECT_EQ(spawn(2), nullptr);
  EXPECT_EQ(m_enemies->getKind(2), -1);
  EXPECT_EQ(m_enemies->getKind(0), 0);
  EXPECT_EQ(m_enemies->getKind(6), 2);
  EXPECT_EQ(m_enemies->getKind(9), -1);
}

// A speed out of its range, or none, would leave the unit crawling at one
// sample a second and the battle without end: it runs at the middle of the
// data set's speeds, named with the file and the key when it was damaged.
struct SpeedCase {
  const char* text;  // null: no speed given
  Float samples;     // walked in one second
  // Whether the out-of-range warning line is expected for this case.
  Bool logged;
};

// Lets gtest name each parameter by its speed text, or by "(none)".
void PrintTo(const SpeedCase& c, std::ostream* out) { *out << (c.text ? c.text : "(none)"); }

// Unlike the fixture above, SetUp does not start the mission, so each case can write its own
// enemies.xml first.
class EnemySpeed : public cCombatFixture, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(EnemySpeed, ASpeedOutOfItsRangeIsLoggedAndTheUnitRunsAtTheDefault) {
  const SpeedCase& c = GetParam();
  // A null text leaves out the attribute entirely, while an empty text writes speed="".
  const std::string speed = c.text ? std::string(" speed=\"") + c.text + "\"" : std::string();
  m_services.writeData("game/enemies.xml", "<enemies><units><soldier kind=\"0\" health=\"30\"" + speed +
                                               " path_deviation=\"0\"><base rect=\"0 0 20 20\"/></soldier>"
                                               "</units></enemies>");
  // The mission is started only after the file is written, so the unit type is read from that
  // data.
  start();
  Harness::cLogCapture log;
  cEnemyBase* soldier = spawn(0, 100.0f);
  ASSERT_NE(soldier, nullptr);
  for (int i = 0; i < 60; ++i) m_enemies->update(kStep);
  // One second of steps: the default moves 55 samples, and the in-range bounds move exactly 20 or
  // 250.
  EXPECT_NEAR(soldier->getDistance(), 100.0f + c.samples, 0.01f);
  // For both the empty and the null text, the quoted value in the expected line is empty.
  const std::string line = std::string("(WW) File 'game/enemies.xml': 'speed' = '") + (c.text ? c.text : "") +
                           "' is out of range [20, 250].";
  EXPECT_EQ(log.saw(line), c.logged) << line;
}

// Integer limits, a huge float, NaN, an empty string, a word, and one past each bound all fall
// back to 55 and log a warning. A missing speed falls back silently. The bounds 20 and 250 are
// kept as given.
INSTANTIATE_TEST_SUITE_P(Ranges, EnemySpeed,
                         ::testing::Values(SpeedCase{"2147483647", 55.0f, true}, SpeedCase{"-2147483648", 55.0f, true},
                                           SpeedCase{"1e308", 55.0f, true}, SpeedCase{"NaN", 55.0f, true},
                                           SpeedCase{"", 55.0f, true}, SpeedCase{"fast", 55.0f, true},
                                           SpeedCase{"19", 55.0f, true}, SpeedCase{"251", 55.0f, true},
                                           SpeedCase{nullptr, 55.0f, false}, SpeedCase{"20", 20.0f, false},
                                           SpeedCase{"250", 250.0f, false}));

}  // namespace
}  // namespace CombatTest
