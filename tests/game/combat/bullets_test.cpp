// Bullets: the area damage around the aim point with the node's hit
// coefficients, the full damage of the target, fire, damage to towers, the
// arc of the flight, fireball trails, the sounds, values out of bounds and a
// definition without speed.
#include <memory>
#include <string>
#include <vector>

#include "combat_fixture.h"
#include "common/gamesoundmanager.h"
#include "common/node.h"
#include "game/combat/bulletbase.h"
#include "game/combat/bulletdefinition.h"
#include "game/combat/bulletfireball.h"
#include "game/combat/bulletsmanager.h"
#include "game/combat/enemybase.h"
#include "game/combat/towerbase.h"
#include "log_capture.h"
#include "resource/resourcemanager.h"
#include "xml/xml.h"

namespace CombatTest {
namespace {

constexpr Float kStep = 1.0f / 60.0f;

class Bullets : public cCombatFixture {
 protected:
  void SetUp() override {
    cCombatFixture::SetUp();
    start();
  }

  // A node whose hit coefficients are given.
  const cNode& node(const char* coefficients) {
    const std::string text = std::string("<n hit_coefficient=\"") + coefficients + "\"/>";
    m_element = std::make_unique<Engine::cXML>(text.data(), static_cast<UInt>(text.size()));
    m_node = std::make_unique<cNode>(m_element.get(), nullptr, 0, 1.0f, 1.0f);
    return *m_node;
  }

  // A tower's bullet fired at the aim point from the aim point itself: it
  // arrives in its first step.
  void explodeAt(const char* name, const Vector2& aim, const cNode& by, UInt target_id) {
    EXPECT_GT(m_bullets->createForTower(name, aim, aim, &by, 0, target_id), 0.0f);
    m_bullets->update(kStep);
  }

  std::unique_ptr<Engine::cXML> m_element;
  std::unique_ptr<cNode> m_node;
};

TEST_F(Bullets, TheTargetTakesFullDamageAndOthersFallOffWithTheirDistance) {
  cEnemyBase* near = spawn(0, 100.0f);
  cEnemyBase* target = spawn(0, 1000.0f);
  explodeAt("bolt", near->getPosition() + Vector2(0.0f, 15.0f), node("0.5"), target->getId());
  // R = 10 + 20 = 30, d = 15: (1 - 15 / 30) x 10 x 0.5.
  EXPECT_FLOAT_EQ(near->getHealth(), 30.0f - 2.5f);
  EXPECT_FLOAT_EQ(target->getHealth(), 30.0f - 5.0f);
  EXPECT_TRUE(m_bullets->getBullets().empty());
}

TEST_F(Bullets, AVictimAtTheEdgeTakesNothingAndAGoneTargetNothingEither) {
  cEnemyBase* edge = spawn(0, 100.0f);
  cEnemyBase* inside = spawn(0, 1000.0f);
  explodeAt("bolt", edge->getPosition() + Vector2(0.0f, 30.0f), node("1"), 9999);
  EXPECT_FLOAT_EQ(edge->getHealth(), 30.0f);
  explodeAt("bolt", inside->getPosition(), node("1"), 9999);
  EXPECT_FLOAT_EQ(inside->getHealth(), 20.0f);
}

TEST_F(Bullets, AnImmuneTypeTakesNothingEvenAsTheTarget) {
  cEnemyBase* fighter = spawn(6, 100.0f);
  cEnemyBase* soldier = spawn(0, 100.0f);
  explodeAt("bolt", fighter->getPosition(), node("1 1 1 1 1 1 0 1 1"), fighter->getId());
  EXPECT_FLOAT_EQ(fighter->getHealth(), 50.0f);
  EXPECT_FLOAT_EQ(soldier->getHealth(), 20.0f);
}

TEST_F(Bullets, AFlameSetsEveryVictimOnFireNotOnlyItsTarget) {
  cEnemyBase* target = spawn(0, 100.0f);
  cEnemyBase* beside = spawn(0, 120.0f);
  cEnemyBase* far = spawn(0, 800.0f);
  explodeAt("flame", target->getPosition(), node("1"), target->getId());
  EXPECT_TRUE(target->isBurning());
  EXPECT_TRUE(beside->isBurning());
  EXPECT_FALSE(far->isBurning());
}

TEST_F(Bullets, AnEnemyBulletHurtsTheTowersAroundItsAimPoint) {
  cTowerBase* tower = addTower(0, Vector2(96.0f, 96.0f));
  ASSERT_NE(tower, nullptr);
  // R = 20 + 20 = 40, d = 10: (1 - 10 / 40) x 10 x 2.
  const Vector2 aim = tower->getPosition() + Vector2(10.0f, 0.0f);
  EXPECT_FLOAT_EQ(m_bullets->createForEnemy("shell", aim, aim, 2.0f), 20.0f);
  m_bullets->update(kStep);
  EXPECT_FLOAT_EQ(tower->getHealth(), 100.0f - 15.0f);
}

TEST_F(Bullets, ABulletGrowsTowardMidFlightAndShrinksBack) {
  m_bullets->createForEnemy("slowpoke", Vector2(0.0f, 0.0f), Vector2(120.0f, 0.0f), 1.0f);
  const cBulletBase& bullet = *m_bullets->getBullets().front();
  EXPECT_FLOAT_EQ(bullet.getScale(), 1.0f);
  for (int i = 0; i < 61; ++i) m_bullets->update(kStep);
  EXPECT_NEAR(bullet.getScale(), 2.0f, 0.01f);
  for (int i = 0; i < 58; ++i) m_bullets->update(kStep);
  EXPECT_LT(bullet.getScale(), 1.1f);
  m_bullets->update(kStep);
  m_bullets->update(kStep);
  EXPECT_TRUE(m_bullets->getBullets().empty());
}

TEST_F(Bullets, FireballTrailsSpreadAcrossTheFlightAndAreLeftOutWithoutEffects) {
  m_bullets->createForTower("trail", Vector2(0.0f, 0.0f), Vector2(600.0f, 0.0f), nullptr, 0, 0);
  const auto& bullet = dynamic_cast<const cBulletFireball&>(*m_bullets->getBullets().front());
  const Float expected[] = {-10.0f, 0.0f, 10.0f};
  for (UInt j = 0; j < 3; ++j) {
    EXPECT_NEAR(bullet.getTrailOffset(j).x, 0.0f, 1e-5f);
    EXPECT_NEAR(bullet.getTrailOffset(j).y, expected[j], 1e-5f);
  }
  EXPECT_EQ(bullet.getEmitterCount(), 0u);
  for (int i = 0; i < 61; ++i) m_bullets->update(kStep);
  EXPECT_TRUE(m_bullets->getBullets().empty()) << "with no trail alive it ends after its arrival";
}

// Each fireball of a trail is an emitter of its own: a damaged count keeps
// the default single fireball, logged with the file.
class BulletsOnDamagedData : public cCombatFixture {};

TEST_F(BulletsOnDamagedData, ATrailsDamagedCountOrSpacingIsLoggedAndKeepsItsDefault) {
  m_services.writeData("game/bullets.xml",
                       "<bullets><many range=\"10\" power=\"5\" speed=\"600\">"
                       "<fireball count=\"4294967295\" delta=\"10\" name=\"trail\"/></many>"
                       "<wide range=\"10\" power=\"5\" speed=\"600\">"
                       "<fireball count=\"3\" delta=\"NaN\" name=\"trail\"/></wide></bullets>");
  start();
  Harness::cLogCapture log;
  m_bullets->createForTower("many", Vector2(0.0f, 0.0f), Vector2(600.0f, 0.0f), nullptr, 0, 0);
  m_bullets->createForTower("wide", Vector2(0.0f, 0.0f), Vector2(600.0f, 0.0f), nullptr, 0, 0);
  EXPECT_TRUE(log.saw("(WW) File 'game/bullets.xml': 'count' = '4294967295' is out of range [0, 64]."));
  EXPECT_TRUE(log.saw("(WW) File 'game/bullets.xml': 'delta' = 'NaN' is out of range [-1000, 1000]."));
  ASSERT_EQ(m_bullets->getBullets().size(), 2u);
  const auto& many = dynamic_cast<const cBulletFireball&>(*m_bullets->getBullets().front());
  EXPECT_NEAR(many.getTrailOffset(0).y, 0.0f, 1e-5f);
  const auto& wide = dynamic_cast<const cBulletFireball&>(*m_bullets->getBullets().back());
  EXPECT_NEAR(wide.getTrailOffset(0).y, 0.0f, 1e-5f);
  EXPECT_NEAR(wide.getTrailOffset(2).y, 0.0f, 1e-5f);
}

// A flame child wins over a fireball child, whose trail is then never read.
TEST_F(BulletsOnDamagedData, AFlameWithAFireballChildIsAFlameWithoutATrail) {
  m_services.writeData("game/bullets.xml",
                       "<bullets><both range=\"10\" power=\"5\" speed=\"600\"><flame/>"
                       "<fireball count=\"999\" delta=\"10\" name=\"trail\"/></both></bullets>");
  start();
  Harness::cLogCapture log;
  m_bullets->createForTower("both", Vector2(0.0f, 0.0f), Vector2(600.0f, 0.0f), nullptr, 0, 0);
  ASSERT_EQ(m_bullets->getBullets().size(), 1u);
  const cBulletBase& bullet = *m_bullets->getBullets().front();
  EXPECT_TRUE(bullet.setsOnFire());
  EXPECT_EQ(dynamic_cast<const cBulletFireball*>(&bullet), nullptr);
  EXPECT_FALSE(log.saw("(WW) File 'game/bullets.xml': 'count' = '999' is out of range [0, 64]."));
}

// A definition is read once, yet each bullet takes its sound by the battle's
// speed at the moment it is fired; one played on arrival keeps that choice.
// The sound manager without a list logs each name it is asked to play.
class BulletSounds : public cCombatFixture {};

TEST_F(BulletSounds, EachBulletPicksItsSoundByTheSpeedWhenItIsFired) {
  m_services.writeData("game/bullets.xml",
                       "<bullets><shot range=\"0\" power=\"1\" speed=\"600\">"
                       "<sound name=\"shot\" name_fast=\"shot_fast\"/></shot>"
                       "<plain range=\"0\" power=\"1\" speed=\"600\"><sound name=\"plain\"/></plain>"
                       "<boom range=\"0\" power=\"1\" speed=\"60\">"
                       "<sound name=\"boom\" name_fast=\"boom_fast\" sound_at_end=\"1\"/></boom></bullets>");
  start();
  cGameSoundManager sounds;
  g_game_sounds = &sounds;
  Harness::cLogCapture log;
  const Vector2 from(0.0f, 0.0f), aim(60.0f, 0.0f);
  m_bullets->createForEnemy("shot", from, aim, 1.0f);
  m_state->m_speed_up = true;
  m_bullets->createForEnemy("shot", from, aim, 1.0f);
  m_bullets->createForEnemy("plain", from, aim, 1.0f);
  m_bullets->createForEnemy("boom", from, aim, 1.0f);
  m_state->m_speed_up = false;
  for (int i = 0; i < 61; ++i) m_bullets->update(kStep);
  m_bullets->createForEnemy("shot", from, aim, 1.0f);
  g_game_sounds = nullptr;
  std::vector<std::string> played;
  const std::string prefix = "(WW) Sound name '";
  for (const std::string& line : log.lines())
    if (line.compare(0, prefix.size(), prefix) == 0) played.push_back(line.substr(prefix.size()));
  const std::vector<std::string> expected = {"shot' not found.", "shot_fast' not found.", "plain' not found.",
                                             "boom_fast' not found.", "shot' not found."};
  EXPECT_EQ(played, expected);
}

// Per level, a value outside its bounds is held at the nearer one, and a
// level past the third reads the first again.
TEST_F(BulletsOnDamagedData, LevelValuesOutOfTheirBoundsAreHeldThere) {
  m_services.writeData("game/bullets.xml",
                       "<bullets><odd range=\"0\" power=\"-5 200000 7\" speed=\"600\"/></bullets>");
  start();
  const Float expected[] = {0.0f, 100000.0f, 7.0f, 0.0f};
  for (UInt level = 0; level < 4; ++level)
    EXPECT_FLOAT_EQ(m_bullets->createForTower("odd", Vector2(), Vector2(10.0f, 0.0f), nullptr, level, 0),
                    expected[level])
        << "level " << level;
}

// A range, power or speed given empty or holding a value that is no number
// leaves the three levels at 0, one beyond its bounds takes the nearer one,
// each read whole; the manager names them with the file and the key as it
// starts, before any such bullet is fired.
TEST_F(BulletsOnDamagedData, LevelValuesThatAreNoNumbersAreLoggedAndLeftAtZero) {
  struct Key {
    const char* name;
    Float sound;
    Float high;
    Float (cBulletDefinition::*read)(UInt) const;
  };
  const Key keys[] = {{"range", 10.0f, 1000.0f, &cBulletDefinition::getBlastRadius},
                      {"power", 5.0f, 100000.0f, &cBulletDefinition::getPower},
                      {"speed", 600.0f, 10000.0f, &cBulletDefinition::getSpeed}};
  struct Case {
    const char* text;
    const char* levels;  // per level: 0, 7 or the upper bound (h)
    Bool logged;
  };
  const Case cases[] = {{"NaN", "000", true},         {"", "000", true},      {"fast", "000", true},
                        {"7 NaN 7", "000", true},     {"7 7 x", "000", true}, {"1e308", "h00", true},
                        {"1e9 1e9 1e9", "hhh", true}, {"7 7 7", "777", false}};
  std::string file = "<bullets>";
  for (std::size_t k = 0; k < std::size(keys); ++k)
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      file += "<d" + std::to_string(k) + "_" + std::to_string(i);
      for (const Key& key : keys)
        file += std::string(" ") + key.name + "=\"" +
                (&key == &keys[k] ? std::string(cases[i].text) : std::to_string(key.sound)) + "\"";
      file += "/>";
    }
  m_services.writeData("game/bullets.xml", file + "</bullets>");
  Harness::cLogCapture log;
  start();
  Engine::cXML document("game/bullets.xml");
  for (std::size_t k = 0; k < std::size(keys); ++k)
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      const Key& key = keys[k];
      const Case& c = cases[i];
      SCOPED_TRACE(std::string(key.name) + " = '" + c.text + "'");
      const std::string line = std::string("(WW) File 'game/bullets.xml': '") + key.name + "' = '" + c.text +
                               "' is out of range [0, " + std::to_string(static_cast<Int>(key.high)) + "].";
      EXPECT_EQ(log.saw(line), c.logged) << line;
      Engine::iXML* element = nullptr;
      ASSERT_TRUE(document.getChild("d" + std::to_string(k) + "_" + std::to_string(i), element) && element);
      const cBulletDefinition definition(*element);
      for (UInt level = 0; level < 3; ++level) {
        const char shape = c.levels[level];
        EXPECT_FLOAT_EQ((definition.*key.read)(level), shape == 'h' ? key.high : shape == '7' ? 7.0f : 0.0f) << level;
      }
    }
}

// The definitions live as long as their manager: one made again after the
// file was changed and dropped from the resources reads the new file.
TEST_F(Bullets, AManagerMadeAgainReadsTheDefinitionsAgain) {
  const Vector2 aim(10.0f, 0.0f);
  EXPECT_FLOAT_EQ(m_bullets->createForEnemy("shell", Vector2(), aim, 1.0f), 10.0f);
  m_bullets.reset();
  m_services.writeData("game/bullets.xml", "<bullets><shell range=\"20\" power=\"25\" speed=\"600\"/></bullets>");
  Engine::iResourceManager::instance()->removeResource("game/bullets.xml");
  m_bullets = std::make_unique<cBulletsManager>();
  EXPECT_FLOAT_EQ(m_bullets->createForEnemy("shell", Vector2(), aim, 1.0f), 25.0f);
}

TEST_F(Bullets, UnknownNamesMakeNothingAndABulletWithoutSpeedArrivesAtOnce) {
  EXPECT_FLOAT_EQ(m_bullets->createForEnemy("nothing", Vector2(), Vector2(10.0f, 0.0f), 1.0f), 0.0f);
  EXPECT_TRUE(m_bullets->getBullets().empty());
  Harness::cLogCapture log;
  cEnemyBase* soldier = spawn(0, 100.0f);
  m_bullets->createForTower("still", Vector2(0.0f, 0.0f), soldier->getPosition(), nullptr, 0, soldier->getId());
  m_bullets->createForTower("still", Vector2(0.0f, 0.0f), soldier->getPosition(), nullptr, 0, soldier->getId());
  m_bullets->update(kStep);
  EXPECT_FLOAT_EQ(soldier->getHealth(), 22.0f);
  int warnings = 0;
  for (const std::string& line : log.lines())
    warnings += line == "(WW) bullets.xml: bullet 'still' has no speed; it arrives at once.";
  EXPECT_EQ(warnings, 1);
}

TEST_F(Bullets, ClearingDropsBulletsWithoutTheirDamage) {
  cEnemyBase* soldier = spawn(0, 100.0f);
  m_bullets->createForTower("bolt", soldier->getPosition(), soldier->getPosition(), nullptr, 0, soldier->getId());
  m_bullets->clear();
  m_bullets->update(kStep);
  EXPECT_FLOAT_EQ(soldier->getHealth(), 30.0f);
}

}  // namespace
}  // namespace CombatTest
