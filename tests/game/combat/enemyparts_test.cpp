// The parts an enemy is built from: a cannon's reload, hold and aim, the
// troops a carrier releases, an aircraft's shadow and a smoke's place.
#include <iterator>
#include <memory>
#include <string>

#include "combat_fixture.h"
#include "common/explodingmanager.h"
#include "game/combat/aircraft.h"
#include "game/combat/animparts.h"
#include "game/combat/cannon.h"
#include "game/combat/enemybase.h"
#include "game/combat/smoke.h"
#include "game/combat/towerbase.h"
#include "game/combat/troopcarrier.h"
#include "log_capture.h"
#include "system/gfxrenderer.h"
#include "xml/xml.h"

namespace CombatTest {
namespace {

// Sixty of these steps make one second, so the 600-step loops below cover ten seconds.
constexpr Float kStep = 1.0f / 60.0f;

class EnemyParts : public cCombatFixture {
 protected:
  // Starts the mission, so towersDocument() and the hierarchy are ready when makeTower is called.
  void SetUp() override {
    cCombatFixture::SetUp();
    start();
  }

  // The parsed element is kept in m_element so it outlives this call, and each new call replaces
  // the previous one. An attack_speed of 0.5 gives a shot period of 2 s. A rotation speed of 1000
  // lets the cannon turn almost at once.
  std::unique_ptr<cCannon> makeCannon(Float hold) {
    const std::string text = "<cannon bullet_name=\"shell\" attack_speed=\"0.5\" rotation_speed=\"1000\"/>";
    m_element = std::make_unique<Engine::cXML>(text.data(), static_cast<UInt>(text.size()));
    auto cannon = std::make_unique<cCannon>(m_element.get());
    cannon->setHoldTime(hold);
    return cannon;
  }

  // Builds a tower outside the tower manager, on the hierarchy's root node, so a cannon has
  // something to aim at.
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
  // On every step the cannon is placed and given its target again, the way a moving unit would
  // drive it. update returns true only on a step that fires.
  for (int i = 0; i < 600; ++i) {
    cannon.place(Vector2(0.0f, 0.0f), Turn(0.0f));
    cannon.setTarget(&tower);
    if (cannon.update(kStep)) ++shots;
  }
  return shots;
}

TEST_F(EnemyParts, ACannonFiresEveryShotPeriodAfterItsHoldAndTheWaveStretchesThePeriod) {
  auto tower = makeTower(Vector2(50.0f, 0.0f));
  auto cannon = makeCannon(0.5f);
  EXPECT_EQ(shotsInTenSeconds(*cannon, *tower), 5);  // 0.5, 2.5, 4.5, 6.5, 8.5 s
  // Doubling the attack factor doubles the 2 s shot period to 4 s, leaving time for only three
  // shots after the 0.5 s hold.
  auto slower = makeCannon(0.5f);
  EnemyFactors factors;
  factors.m_speed_attack = 2.0f;
  slower->applyFactors(factors);
  EXPECT_FLOAT_EQ(slower->getShotPeriod(), 4.0f);
  EXPECT_EQ(shotsInTenSeconds(*slower, *tower), 3);  // 0.5, 4.5, 8.5 s
}

// With no hold, the unit must be free to move on every step, even while it aims and fires.
TEST_F(EnemyParts, ACannonWithoutHoldNeverStopsItsUnit) {
  auto tower = makeTower(Vector2(50.0f, 0.0f));
  auto cannon = makeCannon(0.0f);
  for (int i = 0; i < 300; ++i) {
    cannon->place(Vector2(0.0f, 0.0f), Turn(0.0f));
    cannon->setTarget(tower.get());
    cannon->update(kStep);
    ASSERT_TRUE(cannon->isFreeToMove()) << i;
  }
}

// Switching target on every step restarts the 0.5 s hold each time. The hold never completes, so
// 300 steps produce no shot.
TEST_F(EnemyParts, TwoTowersTakingTurnsKeepRestartingTheHold) {
  auto near = makeTower(Vector2(50.0f, 0.0f));
  auto far = makeTower(Vector2(0.0f, 60.0f));
  auto cannon = makeCannon(0.5f);
  int shots = 0;
  for (int i = 0; i < 300; ++i) {
    cannon->place(Vector2(0.0f, 0.0f), Turn(0.0f));
    cannon->setTarget(i % 2 ? near.get() : far.get());
    if (cannon->update(kStep)) ++shots;
  }
  EXPECT_EQ(shots, 0);
  EXPECT_FALSE(cannon->isFreeToMove()) << "the unit stands while it waits";
}

// The angle is that of the vector from cannon to tower. From (0, −50) to (50, 0) the vector is
// (50, 50), giving π/4. To (0, 0) it is π/2. To (−50, −50) it is π.
TEST_F(EnemyParts, ACannonAimsAnewWhenItsPlaceOrItsTowerMoves) {
  auto tower = makeTower(Vector2(50.0f, 0.0f));
  auto cannon = makeCannon(0.0f);
  struct Case {
    Vector2 cannon_at, tower_at;
    Float angle;
  };
  // The same vector twice in a row between changes, as when a unit holds.
  for (const Case& c : {Case{{0, 0}, {50, 0}, 0.0f}, Case{{0, 0}, {50, 0}, 0.0f},
                        Case{{0, -50}, {50, 0}, 0.785398f}, Case{{0, -50}, {50, 0}, 0.785398f},
                        Case{{0, -50}, {0, 0}, 1.570796f}, Case{{0, -50}, {-50, -50}, 3.141593f}}) {
    tower->setPosition(c.tower_at);
    cannon->place(c.cannon_at, Turn(0.0f));
    cannon->setTarget(tower.get());
    cannon->update(kStep);
    EXPECT_NEAR(cannon->getAngle(), c.angle, 0.02f) << c.cannon_at.x << " " << c.cannon_at.y;
  }
}

// Even with a tower in place, update fires nothing and the aim does not turn away from heading 0.
TEST_F(EnemyParts, ACannonThatMayNotShootNeverTakesATarget) {
  auto tower = makeTower(Vector2(0.0f, 50.0f));
  auto cannon = makeCannon(0.0f);
  cannon->setMayShoot(false);
  cannon->place(Vector2(0.0f, 0.0f), Turn(0.0f));
  cannon->setTarget(tower.get());
  EXPECT_FALSE(cannon->update(kStep));
  EXPECT_FLOAT_EQ(cannon->getAngle(), 0.0f) << "it keeps to the heading";
}

// Any step on which the count of type 0 units grows is a release. On the first step, the newest
// unit must stand at the carrier's death distance. carrier_left is recomputed every step, so the
// final check reflects step 240.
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
  // Releases are expected at steps 1, about 91 and about 181, which are 1.5 s and 3 s apart. The
  // looser tolerance on the third allows for step rounding piling up.
  EXPECT_EQ(release_steps[0], 1);
  EXPECT_NEAR(release_steps[1], 91, 1);
  EXPECT_NEAR(release_steps[2], 181, 2);
  EXPECT_TRUE(carrier_left);
}

// The fighter's altitude and lower altitude both come from the data as 40. A soldier carries an
// aircraft part that is not active.
TEST_F(EnemyParts, AnAircraftCastsItsShadowAndOtherUnitsNone) {
  const cAircraft& fighter = spawn(6, 10.0f)->getAircraft();
  EXPECT_TRUE(fighter.isActive());
  EXPECT_FLOAT_EQ(fighter.getAltitude(), 40.0f);
  EXPECT_FLOAT_EQ(fighter.getLowerAltitude(), 40.0f);
  EXPECT_EQ(fighter.getShadowColour(), 0x50000000u);
  EXPECT_FALSE(spawn(0, 10.0f)->getAircraft().isActive());
}

// With no effects manager set, the smoke gets no emitter, yet it still rides 30 units behind the
// tank's x.
TEST_F(EnemyParts, ASmokeRidesAtItsOffsetAndHasNoEffectWithoutTheEffectsManager) {
  cEnemyBase* tank = spawn(4, 300.0f);
  for (int i = 0; i < 10; ++i) m_enemies->update(kStep);
  const cSmoke& smoke = *tank->getSmokes().front();
  EXPECT_FALSE(smoke.hasEmitter());
  EXPECT_NEAR(smoke.getWorldPosition().x, tank->getPosition().x - 30.0f, 0.01f);
  EXPECT_NEAR(smoke.getWorldPosition().y, tank->getPosition().y, 0.01f);
}

// Units whose effects exist: the heavy tank's exhaust runs for ever.
class EnemyPartsWithEffects : public cCombatFixture {
 protected:
  // The particle files must be written before start() so the exhaust effect can be found. A loop
  // of −1 keeps the effect running. The manager is set globally only after start(), so units
  // spawned in the test get emitters.
  void SetUp() override {
    cCombatFixture::SetUp();
    m_services.writeData("particles/particles.xml",
                         "<effects><particles max_particles=\"100\">"
                         "<effect name=\"exhaust\" filename=\"particles/exhaust.pyro\" loop=\"-1\"/>"
                         "</particles></effects>");
    m_services.writeData("particles/exhaust.pyro", effectFile(1.0f));
    start();
    gfxRenderer::instance()->setFps(60.0f);
    m_effects = std::make_unique<cExplodingManager>();
    g_exploding_manager = m_effects.get();
  }
  // The global is cleared before the manager is destroyed, so no code is left reading a freed
  // pointer during the base TearDown.
  void TearDown() override {
    g_exploding_manager = nullptr;
    m_effects.reset();
    cCombatFixture::TearDown();
  }

  std::unique_ptr<cExplodingManager> m_effects;
};

// The smoke reaches its effect only while the manager holds it.
TEST_F(EnemyPartsWithEffects, ASmokeLetsItsEffectGoOnceTheManagerEndedIt) {
  // The emitter exists right after spawn and survives ten steps. Once removeAll ends it, the smoke
  // drops the emitter, never gets it back, and keeps following the tank.
  cEnemyBase* tank = spawn(4, 300.0f);
  const cSmoke& smoke = *tank->getSmokes().front();
  ASSERT_TRUE(smoke.hasEmitter());
  for (int i = 0; i < 10; ++i) m_enemies->update(kStep);
  EXPECT_TRUE(smoke.hasEmitter());
  m_effects->removeAll();
  EXPECT_FALSE(smoke.hasEmitter());
  for (int i = 0; i < 10; ++i) m_enemies->update(kStep);
  EXPECT_FALSE(smoke.hasEmitter());
  EXPECT_NEAR(smoke.getWorldPosition().x, tank->getPosition().x - 30.0f, 0.01f);
}

// A part's number out of its range is logged with the file and the key and
// keeps the part's default.
class EnemyPartsOnDamagedData : public cCombatFixture {
 protected:
  // One damaged number per row, together with the reader that builds the part and returns the
  // value under test.
  struct Case {
    const char* element;  // inside a unit type's element
    // The expected tail of the warning line, which follows the "(WW) File '…': " prefix.
    const char* logged;
    Float expected;
    // Builds the part straight from the unit element and returns the value the row checks.
    Float (*read)(Engine::iXML& unit);
  };

  static Float shotPeriod(Engine::iXML& unit) { return cCannon(child(unit, "cannon")).getShotPeriod(); }
  static Float attackRadius(Engine::iXML& unit) { return cCannon(child(unit, "cannon")).getAttackRadius(); }
  // Placing the cannon at the origin with heading 0 makes its world x equal to its offset.
  static Float cannonOffset(Engine::iXML& unit) {
    cCannon cannon(child(unit, "cannon"));
    cannon.place(Vector2(0.0f, 0.0f), Turn(0.0f));
    return cannon.getWorldPosition().x;
  }
  static Float altitude(Engine::iXML& unit) {
    cAircraft aircraft;
    aircraft.load(&unit);
    return aircraft.getAltitude();
  }
  // These two readers build a carrier from the whole unit element and read its count or its
  // contained type.
  static Float troops(Engine::iXML& unit) { return static_cast<Float>(cTroopCarrier(&unit, 0).getCount()); }
  static Float troopType(Engine::iXML& unit) { return static_cast<Float>(cTroopCarrier(&unit, 0).getContainId()); }
  // Following the origin at heading 0 makes the smoke's world x equal to its offset.
  static Float smokeOffset(Engine::iXML& unit) {
    cSmoke smoke(child(unit, "smoke"));
    smoke.follow(Vector2(0.0f, 0.0f), Turn(0.0f));
    return smoke.getWorldPosition().x;
  }
  static Float partOffset(Engine::iXML& unit) {
    cAnimParts part(child(unit, "part"));
    part.place(Vector2(0.0f, 0.0f), Turn(0.0f));
    return part.getWorldPosition().x;
  }

  // getChild fills element only when the tag exists, so a missing tag returns null.
  static Engine::iXML* child(Engine::iXML& unit, const char* tag) {
    Engine::iXML* element = nullptr;
    unit.getChild(tag, element);
    return element;
  }
};

// The defaults, as these cases show, are a shot period of 1, an attack radius of 1, offsets and
// altitudes of 0, a troop count of 0 and a contained type of −1.
TEST_F(EnemyPartsOnDamagedData, ANumberOutOfItsRangeIsLoggedWithTheFileAndKeepsTheDefault) {
  const Case cases[] = {
      {"<cannon attack_speed=\"2147483647\"/>", "'attack_speed' = '2147483647' is out of range [0.01, 100].", 1.0f,
       shotPeriod},
      {"<cannon attack_speed=\"NaN\"/>", "'attack_speed' = 'NaN' is out of range [0.01, 100].", 1.0f, shotPeriod},
      {"<cannon attack_speed=\"-1\"/>", "'attack_speed' = '-1' is out of range [0.01, 100].", 1.0f, shotPeriod},
      {"<cannon attack_radius=\"1e9\"/>", "'attack_radius' = '1e9' is out of range [0, 10000].", 1.0f, attackRadius},
      {"<cannon position=\"-2147483649 0\"/>", "'position' = '-2147483649 0' is out of range [-1000, 1000].", 0.0f,
       cannonOffset},
      {"<aircraft altitude=\"NaN\"/>", "'altitude' = 'NaN' is out of range [-1000, 1000].", 0.0f, altitude},
      {"<aircraft altitude=\"1e9\"/>", "'altitude' = '1e9' is out of range [-1000, 1000].", 0.0f, altitude},
      {"<troop_carrier count=\"2147483647\" contain_id=\"0\"/>", "'count' = '2147483647' is out of range [0, 100].",
       0.0f, troops},
      {"<troop_carrier count=\"-1\" contain_id=\"0\"/>", "'count' = '-1' is out of range [0, 100].", 0.0f, troops},
      {"<troop_carrier count=\"2\" contain_id=\"1e9\"/>", "'contain_id' = '1e9' is out of range [-1, 8].", -1.0f,
       troopType},
      {"<smoke position=\"NaN NaN\"/>", "'position' = 'NaN NaN' is out of range [-1000, 1000].", 0.0f, smokeOffset},
      {"<part position=\"1e9 0\"/>", "'position' = '1e9 0' is out of range [-1000, 1000].", 0.0f, partOffset},
  };
  // Each case gets its own file, so every warning names a different file, and all of them are
  // written before start().
  for (std::size_t i = 0; i < std::size(cases); ++i)
    m_services.writeData("game/units_" + std::to_string(i) + ".xml",
                         std::string("<enemies><unit>") + cases[i].element + "</unit></enemies>");
  start();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const String file = "game/units_" + std::to_string(i) + ".xml";
    // The capture is opened before the document is parsed and the part is built, so that case's
    // warning lands in it.
    Harness::cLogCapture log;
    Engine::cXML document(file);
    Engine::iXML* unit = child(document, "unit");
    ASSERT_NE(unit, nullptr) << file;
    // EXPECT_EQ compares exactly, which works because each fallback default is an exact value
    // rather than a computed one.
    EXPECT_EQ(c.read(*unit), c.expected) << c.element;
    const std::string line = "(WW) File '" + file + "': " + c.logged;
    EXPECT_TRUE(log.saw(line)) << c.element << " logged no: " << line;
  }
}

}  // namespace
}  // namespace CombatTest
