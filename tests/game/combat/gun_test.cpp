// Guns: the reload, the 5-degree tolerance, the head's kick, and the slow
// and defence a shot puts on its target.
#include "game/combat/gun.h"

#include <cmath>
#include <memory>

#include "combat_fixture.h"
#include "common/emitter.h"
#include "common/explodingmanager.h"
#include "common/node.h"
#include "game/combat/enemybase.h"
#include "game/combat/gunanimated.h"
#include "system/gfxrenderer.h"
#include "xml/xml.h"

namespace CombatTest {
namespace {

constexpr Float kStep = 1.0f / 60.0f;

class Gun : public cCombatFixture {
 protected:
  void SetUp() override {
    cCombatFixture::SetUp();
    start();
  }

  // Keeps each parsed element until the fixture ends, so a gun or node built on its pointer can
  // use it for the whole test.
  Engine::cXML* element(const std::string& text) {
    m_elements.push_back(std::make_unique<Engine::cXML>(text.data(), static_cast<UInt>(text.size())));
    return m_elements.back().get();
  }

  // A gun at `at` whose target stays the unit; shots in `count` steps.
  int shots(cGun& gun, const Vector2& at, cEnemyBase* unit, int count) {
    int fired = 0;
    for (int i = 0; i < count; ++i) {
      gun.setPosition(at);
      gun.setTarget(unit);
      if (gun.update(kStep) > 0.0f) ++fired;
    }
    return fired;
  }

  std::vector<std::unique_ptr<Engine::cXML>> m_elements;
};

// Guns whose effects exist: a glow that always runs.
class GunWithEffects : public Gun {
 protected:
  void SetUp() override {
    cCombatFixture::SetUp();
    // These files are written before start(), so they are present when the fixture starts.
    m_services.writeData("particles/particles.xml",
                         "<effects><particles max_particles=\"100\">"
                         "<effect name=\"glow\" filename=\"particles/glow.pyro\" loop=\"-1\"/>"
                         "</particles></effects>");
    m_services.writeData("particles/glow.pyro", effectFile(1.0f));
    start();
    // 60 frames per second matches kStep.
    gfxRenderer::instance()->setFps(60.0f);
    m_effects = std::make_unique<cExplodingManager>();
    g_exploding_manager = m_effects.get();
  }
  // The global is cleared before the manager it points at is destroyed, so it never points at
  // freed memory.
  void TearDown() override {
    m_elements.clear();
    g_exploding_manager = nullptr;
    m_effects.reset();
    Gun::TearDown();
  }

  std::unique_ptr<cExplodingManager> m_effects;
};

TEST_F(GunWithEffects, TheSecondEffectStaysAtTheMuzzleAsTheGunTurns) {
  cEnemyBase* soldier = spawn(0, 500.0f);
  // The gun sits 100 above the soldier, so it must turn to face +y.
  const Vector2 at = soldier->getPosition() + Vector2(0.0f, -100.0f);
  cGun gun(element("<gun position=\"20 0\" bullet_name=\"bolt\" rotation_speed=\"90\" fire_name2=\"glow\"/>"),
           m_hierarchy->getTower(0));
  gun.setLevel(0, 1.0f);
  ASSERT_NE(gun.getSecondEffect(), nullptr);
  gun.setPosition(at);
  // Before any turn, the "20 0" offset lies 20 to the right of the gun.
  EXPECT_NEAR((gun.getSecondEffect()->getTranslation() - (at + Vector2(20.0f, 0.0f))).getLength(), 0.0f, 0.01f);
  // Turned down toward the soldier below: the offset points down too.
  shots(gun, at, soldier, 60);
  // After 60 steps the gun faces straight down at the soldier, at π/2.
  ASSERT_NEAR(gun.getAngle(), 3.14159265f / 2.0f, 0.01f);
  // The same offset, turned by π/2, becomes (0, 20); the effect must also match getMuzzle exactly.
  EXPECT_NEAR((gun.getSecondEffect()->getTranslation() - (at + Vector2(0.0f, 20.0f))).getLength(), 0.0f, 0.5f);
  EXPECT_NEAR((gun.getSecondEffect()->getTranslation() - gun.getMuzzle()).getLength(), 0.0f, 0.01f);
}

TEST_F(Gun, AGunIsReadyOneStepAfterItsReloadRanOut) {
  cEnemyBase* soldier = spawn(0, 500.0f);
  cGun gun(element("<gun bullet_name=\"bolt\" rotation_speed=\"90\"/>"), m_hierarchy->getTower(0));
  gun.setLevel(0, 2.0f);
  // Level 0 with 2.0 gives a reload of 0.5 s, which is 30 steps of kStep.
  EXPECT_FLOAT_EQ(gun.getReloadPeriod(), 0.5f);
  // Shots once it turned to the target, then every 0.5 s plus one step.
  EXPECT_EQ(shots(gun, soldier->getPosition() + Vector2(0.0f, -50.0f), soldier, 120), 4);
}

// A rotation speed of 1 means the gun barely turns in one step. The first gun sees its target 3
// degrees off the x axis and shoots at once. The second sees its target 90 degrees off and does
// not shoot.
TEST_F(Gun, ATargetWithinFiveDegreesIsShotWhileTheGunStillTurns) {
  cEnemyBase* soldier = spawn(0, 500.0f);
  cGun gun(element("<gun bullet_name=\"bolt\" rotation_speed=\"1\"/>"), m_hierarchy->getTower(0));
  gun.setLevel(0, 1.0f);
  const Float off = 3.0f * 3.14159265f / 180.0f;
  const Vector2 at = soldier->getPosition() - Vector2(std::cos(off), std::sin(off)).scaledBy(50.0f);
  EXPECT_EQ(shots(gun, at, soldier, 1), 1);
  cGun wide(element("<gun bullet_name=\"bolt\" rotation_speed=\"1\"/>"), m_hierarchy->getTower(0));
  wide.setLevel(0, 1.0f);
  EXPECT_EQ(shots(wide, soldier->getPosition() + Vector2(0.0f, -50.0f), soldier, 1), 0);
}

TEST_F(Gun, TheHeadKicksOutAndBackInTheTimeItsSpeedGives) {
  // Each case's step count adds to the ones before it, since `done` is reset to 0. In all there
  // are 18 updates of 0.01 s, and the head must end back at offset 0.
  cGunAnimated head(element("<gun animation_speed=\"25\" animation_delta=\"2\"/>"));
  head.kick();
  struct Case {
    int steps;
    Int state;
  };
  int done = 0;
  for (const Case& c : {Case{7, 1}, Case{2, 2}, Case{6, 2}, Case{3, 0}}) {
    for (; done < c.steps; ++done) head.update(0.01f);
    done = 0;
    EXPECT_EQ(head.getState(), c.state) << c.steps;
  }
  EXPECT_FLOAT_EQ(head.getOffset(), 0.0f);
}

TEST_F(Gun, AShotPutsTheNodesSlowAndDefenceOnItsTarget) {
  // slow_probability 1 makes the slow certain. In slow_unit_id, index 1 is 0, so spawn type 1, the
  // truck, gets the defence but no slow.
  cNode lantern(element("<n slow=\"0.5\" slow_time=\"2\" slow_probability=\"1\" defense=\"0.7\" defense_time=\"3\""
                        " slow_unit_id=\"1 0 1 1 1 1 1 1 1\"/>"),
                nullptr, 0, 1.0f, 1.0f);
  cEnemyBase* soldier = spawn(0, 500.0f);
  cEnemyBase* truck = spawn(1, 500.0f);
  cGun gun(element("<gun bullet_name=\"bolt\" rotation_speed=\"90\"/>"), &lantern);
  gun.setLevel(0, 1.0f);
  // Ten steps at this turn speed give exactly one shot, which is asserted before the factors are
  // read.
  ASSERT_EQ(shots(gun, soldier->getPosition() + Vector2(0.0f, -50.0f), soldier, 10), 1);
  EXPECT_FLOAT_EQ(soldier->getSlowFactor(), 0.5f);
  EXPECT_FLOAT_EQ(soldier->getDefenseFactor(), 0.7f);
  cGun other(element("<gun bullet_name=\"bolt\" rotation_speed=\"90\"/>"), &lantern);
  other.setLevel(0, 1.0f);
  ASSERT_EQ(shots(other, truck->getPosition() + Vector2(0.0f, -50.0f), truck, 10), 1);
  EXPECT_FLOAT_EQ(truck->getSlowFactor(), 1.0f) << "its type cannot be slowed by this tower";
  EXPECT_FLOAT_EQ(truck->getDefenseFactor(), 0.7f);
}

TEST_F(Gun, ASlowProbabilitySlowsAboutThatShareOfShots) {
  // slow_time 0.01 runs out within the 0.02 s soldier update, so each count reflects only that
  // round's shot.
  cNode node(element("<n slow=\"0.5\" slow_time=\"0.01\" slow_probability=\"0.25\"/>"), nullptr, 0, 1.0f, 1.0f);
  cEnemyBase* soldier = spawn(0, 500.0f);
  int slowed = 0;
  for (int i = 0; i < 400; ++i) {
    cGun gun(element("<gun bullet_name=\"none\" rotation_speed=\"90\"/>"), &node);
    gun.setLevel(0, 1.0f);
    // The gun already faces π/2, toward the soldier below, so its single step can fire. If it does
    // not, `slowed` stays low and the bounds fail.
    gun.setAngles(3.14159265f / 2.0f);
    shots(gun, soldier->getPosition() + Vector2(0.0f, -50.0f), soldier, 1);
    slowed += soldier->getSlowFactor() < 1.0f;
    soldier->update(0.02f);
  }
  // At a probability of 0.25 over 400 shots about 100 are expected; 60 to 140 allows for chance.
  EXPECT_GT(slowed, 60);
  EXPECT_LT(slowed, 140);
}

}  // namespace
}  // namespace CombatTest
