// Which enemy a tower's gun takes: range, the least remaining path, ties to
// the earliest spawned, immune types and the units earlier guns took.
#include "game/combat/enemymanager.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "combat_fixture.h"
#include "common/gamesoundmanager.h"
#include "common/node.h"
#include "game/combat/enemybase.h"
#include "log_capture.h"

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

// The order is made once a step; a unit killed after it was made (by a
// search's own tower, or with no step between) is passed over, and the
// next in order is taken, whether the first few units read in order or the
// cells behind them answer.
TEST_F(EnemyManager, AUnitKilledSinceTheOrderWasMadeIsPassedOverForTheNextInOrder) {
  for (const Int ahead_out_of_reach : {0, 40}) {
    m_enemies->clear();
    for (Int i = 0; i < ahead_out_of_reach; ++i) spawn(0, 900.0f + static_cast<Float>(i));
    cEnemyBase* last = spawn(0, 200.0f);
    cEnemyBase* middle = spawn(1, 205.0f);
    cEnemyBase* first = spawn(0, 210.0f);
    const Vector2 at = last->getPosition() + Vector2(0.0f, 50.0f);
    ASSERT_EQ(m_enemies->findTarget(at, 100.0f, m_root, {}), first) << ahead_out_of_reach;
    first->hit(1000.0f, cEnemyBase::kHitPlain);
    ASSERT_FALSE(first->isTargetable());
    EXPECT_EQ(m_enemies->findTarget(at, 100.0f, m_root, {}), middle) << ahead_out_of_reach;
    middle->hit(1000.0f, cEnemyBase::kHitPlain);
    EXPECT_EQ(m_enemies->findTarget(at, 100.0f, m_root, {}), last) << ahead_out_of_reach;
    last->hit(1000.0f, cEnemyBase::kHitPlain);
    EXPECT_EQ(m_enemies->findTarget(at, 100.0f, m_root, {}), nullptr) << ahead_out_of_reach;
  }
}

// The search as a walk of every unit in list order: the least remaining
// path among the targetable units in reach that the node hurts and no
// earlier gun took, ties to the earliest in the list.
cEnemyBase* walkForTarget(const std::vector<std::unique_ptr<cEnemyBase>>& units, const Vector2& at, Float range,
                          const cNode* node, const std::vector<cEnemyBase*>& excluded) {
  cEnemyBase* best = nullptr;
  for (const auto& owned : units) {
    cEnemyBase* unit = owned.get();
    const Float reach = unit->getRadius() + range;
    const Float dx = unit->getPosition().x - at.x, dy = unit->getPosition().y - at.y;
    if (!unit->isTargetable() || !(reach > 0.0f && dx * dx + dy * dy < reach * reach)) continue;
    if (node && node->getHitCoefficient(static_cast<UInt>(unit->getType())) <= 0.0f) continue;
    if (std::find(excluded.begin(), excluded.end(), unit) != excluded.end()) continue;
    if (!best || unit->getRemainingPath() < best->getRemainingPath()) best = unit;
  }
  return best;
}

// Random fields of units, some killed since the order was made, asked from
// random points: the answer is the walk's, whichever unit the gun took the
// step before (none, the answer itself, a unit ahead of it or behind it,
// one that is excluded, killed, removed or never was).
TEST_F(EnemyManager, WhateverTheGunTookTheStepBeforeTheAnswerIsTheWalksOverEveryUnit) {
  std::mt19937 random(1512);
  std::uniform_real_distribution<Float> along(0.0f, 1000.0f), across(250.0f, 550.0f), range(-20.0f, 260.0f);
  const UInt types[] = {0, 1, 5, 6};
  Int asked = 0;
  for (Int field = 0; field < 6; ++field) {
    m_enemies->clear();
    for (Int i = 0; i < 20 + 15 * field; ++i) spawn(types[random() % 4], along(random));
    m_enemies->update(1.0f / 60.0f);
    const auto& units = m_enemies->getEnemies();
    const UInt removed = units.front()->getId() - 1;
    // The order is made; then some units die before the searches.
    m_enemies->findTarget(Vector2(), 0.0f, nullptr, {});
    for (const auto& unit : units)
      if (random() % 5 == 0) unit->hit(10000.0f, cEnemyBase::kHitPlain);
    for (Int ask = 0; ask < 150; ++ask) {
      const Vector2 at(along(random), across(random));
      const Float r = range(random);
      const cNode* node = random() % 4 == 0 ? nullptr : m_root;
      std::vector<cEnemyBase*> excluded;
      if (random() % 3 == 0) excluded.push_back(units[random() % units.size()].get());
      cEnemyBase* expected = walkForTarget(units, at, r, node, excluded);
      const std::size_t any = random() % units.size();
      const std::size_t other = random() % units.size();
      const UInt place = static_cast<UInt>(random() % (units.size() + 5));
      // Each unit at its own place, at a place past it, and at places
      // before it (which no unit ever moves back to) or past the list.
      const cEnemyManager::LastTarget lasts[] = {
          {0, 0},
          {expected ? expected->getId() : 0, place},
          {units[any]->getId(), static_cast<UInt>(any)},
          {units[other]->getId(), static_cast<UInt>(other + random() % 5)},
          {units[other]->getId(), place},
          {excluded.empty() ? 0 : excluded.front()->getId(), place},
          {removed, place},
          {units.back()->getId() + 1, static_cast<UInt>(units.size() + 3)}};
      for (const cEnemyManager::LastTarget& last : lasts) {
        cEnemyManager::LastTarget memo = last;
        ASSERT_EQ(m_enemies->findTarget(at, r, node, excluded, memo), expected)
            << "field " << field << ", at " << at.x << " " << at.y << ", range " << r << ", last " << last.id
            << " at " << last.place;
        // The memo now holds the answer, where the next search finds it.
        ASSERT_EQ(memo.id, expected ? expected->getId() : 0u);
        if (expected) {
          ASSERT_EQ(units[memo.place].get(), expected);
        }
        ++asked;
      }
    }
  }
  EXPECT_EQ(asked, 6 * 150 * 8);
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

// The count is the profile's over all its battles: a count past the notice
// is read as it is and goes on; only a negative one is damage, and the
// largest count stays put rather than overflowing.
TEST_F(EnemyManager, TheProfilesKilledSoldiersAreReadWholeAndNeverOverflow) {
  const Int most = std::numeric_limits<Int>::max();
  const struct {
    Int stored;
    bool warned;
    Int after_one;
  } cases[] = {{0, false, 1}, {1500, false, 1501}, {most - 1, false, most}, {most, false, most}, {-3, true, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    m_state->setInt("enemy_soldiers_died", c.stored);
    Harness::cLogCapture log;
    m_enemies = std::make_unique<cEnemyManager>(m_world.get(), nullptr);
    EXPECT_EQ(log.saw("(WW) Profile value 'enemy_soldiers_died' = " + std::to_string(c.stored) + " is out of range."),
              c.warned);
    spawn(0, 100.0f)->hit(100.0f, cEnemyBase::kHitPlain);
    m_enemies->update(1.0f / 60.0f);
    EXPECT_EQ(m_enemies->getSoldiersKilled(), c.after_one);
    m_enemies.reset();
    EXPECT_EQ(m_state->getInt("enemy_soldiers_died", 0), c.after_one);
  }
}

// A type carrying more parts of a kind than a type may is refused when the
// manager reads the types: one line names the file, the unit and the bound,
// and it spawns nothing; a type at the bound spawns with every part.
struct PartsBound {
  const char* list;
  const char* part;
  UInt bound;
};

void PrintTo(const PartsBound& row, std::ostream* out) { *out << row.list; }

std::string unitWithParts(const char* tag, const PartsBound& row, UInt count) {
  std::string parts;
  for (UInt i = 0; i < count; ++i) parts += std::string("<") + row.part + "/>";
  return std::string("<") + tag +
         " kind=\"1\" health=\"100\" speed=\"60\" path_deviation=\"0\"><base rect=\"0 0 20 20\"/><" + row.list + ">" +
         parts + "</" + row.list + "></" + tag + ">";
}

class EnemyTypeParts : public cCombatFixture, public ::testing::WithParamInterface<PartsBound> {};

TEST_P(EnemyTypeParts, ATypePastItsBoundIsRefusedWithOneLineAndOneAtItSpawnsWhole) {
  const PartsBound& row = GetParam();
  m_services.writeData("game/enemies.xml", "<enemies><units><soldier kind=\"0\"><base rect=\"0 0 20 20\"/></soldier>" +
                                               unitWithParts("tank_light", row, row.bound) +
                                               unitWithParts("tank_heavy", row, row.bound + 1) + "</units></enemies>");
  Harness::cLogCapture log;
  start();
  std::vector<std::string> faults;
  for (const std::string& line : log.faults())
    if (line.find("game/enemies.xml") != std::string::npos) faults.push_back(line);
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults.front(), "(EE) File 'game/enemies.xml': unit 'tank_heavy' is refused as damaged: it has " +
                                std::to_string(row.bound + 1) + " " + row.list + ", above the bound of " +
                                std::to_string(row.bound) + ".");
  EXPECT_EQ(m_enemies->getKind(4), -1);
  EXPECT_EQ(spawn(4, 100.0f), nullptr);
  EXPECT_EQ(m_enemies->getKind(3), 1);
  cEnemyBase* unit = spawn(3, 100.0f);
  ASSERT_NE(unit, nullptr);
  const std::size_t parts = unit->getCannons().size() + unit->getAnimParts().size() + unit->getSmokes().size();
  EXPECT_EQ(parts, row.bound);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EnemyTypeParts,
    ::testing::Values(PartsBound{"cannons", "cannon bullet_name=\"shell\"", cEnemyManager::kMaxCannons},
                      PartsBound{"animations", "part rect=\"0 0 4 4\"", cEnemyManager::kMaxAnimations},
                      PartsBound{"smokes", "smoke name=\"exhaust\"", cEnemyManager::kMaxSmokes}),
    [](const ::testing::TestParamInfo<PartsBound>& info) { return std::string(info.param.list); });

// Each group of units on the road has one looped engine sound, asked for in
// a fixed order whatever the order of the units: soldiers, light tanks,
// heavy tanks, cars, trucks, aircraft. The game's sound manager without a
// list logs each name it is asked to play.
TEST_F(EnemyManager, EngineSoundsAreAskedForOncePerGroupInTheirOrder) {
  const struct {
    std::vector<UInt> types;
    std::vector<std::string> sounds;
  } cases[] = {
      {{1, 6, 0, 3}, {"unit_soldier_step", "unit_tank_light_engine", "unit_machine_engine_2", "unit_aircraft_engine"}},
      {{6, 4, 4}, {"unit_tank_heavy_engine", "unit_aircraft_engine"}},
      {{5}, {}},
  };
  for (const auto& c : cases) {
    m_enemies = std::make_unique<cEnemyManager>(m_world.get(), nullptr);
    cGameSoundManager sounds;
    g_game_sounds = &sounds;
    for (UInt type : c.types) spawn(type, 100.0f);
    Harness::cLogCapture log;
    m_enemies->update(1.0f / 60.0f);
    std::vector<std::string> asked;
    const std::string before = "(WW) Sound name '", after = "' not found.";
    for (const std::string& line : log.lines())
      if (line.rfind(before, 0) == 0) asked.push_back(line.substr(before.size(), line.size() - before.size() - after.size()));
    EXPECT_EQ(asked, c.sounds) << c.types.size() << " units";
    g_game_sounds = nullptr;
  }
}

}  // namespace
}  // namespace CombatTest
