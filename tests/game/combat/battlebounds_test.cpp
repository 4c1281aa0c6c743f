// What a battle makes at run time stops at its bound: units alive, shots in
// flight (a tower's and an enemy's), spawned and created effects, floating
// texts. Past the bound nothing is made, whatever asks for it, with one
// line however often it is asked; once some are gone there is room again.
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "combat_fixture.h"
#include "common/emitter.h"
#include "common/explodingmanager.h"
#include "common/node.h"
#include "game/combat/bulletbase.h"
#include "game/combat/enemybase.h"
#include "log_capture.h"
#include "system/floatingtext.h"
#include "system/gfxrenderer.h"

namespace CombatTest {
namespace {

// Far from the road, so that a shot flies as long as the test lasts.
const Vector2 kFrom(0.0f, 0.0f);
const Vector2 kFar(1.0e6f, 0.0f);

class BattleBounds;

struct Bound {
  const char* what;
  std::size_t bound;
  // Makes one more; false when nothing was made.
  std::function<Bool(BattleBounds&)> make;
  std::function<std::size_t(BattleBounds&)> count;
  // Lets one or more go, as the battle does.
  std::function<void(BattleBounds&)> release;
  const char* line;
};

void PrintTo(const Bound& bound, std::ostream* out) { *out << bound.what; }

class BattleBounds : public cCombatFixture, public ::testing::WithParamInterface<Bound> {
 protected:
  void SetUp() override {
    cCombatFixture::SetUp();
    // A soldier's hit and death effects too, so that a kill logs nothing.
    std::string list = "<effects><particles>";
    for (const char* name : {"pop", "hit_soldier", "parts_soldier", "exploding_soldier"})
      list += std::string("<effect name=\"") + name + "\" filename=\"particles/pop.pyro\"/>";
    m_services.writeData("particles/particles.xml", list + "</particles></effects>");
    m_services.writeData("particles/pop.pyro", effectFile(1.0f));
    start();
    gfxRenderer::instance()->setFps(60.0f);
    m_effects = std::make_unique<cExplodingManager>();
    g_exploding_manager = m_effects.get();
    m_texts = std::make_unique<cFloatingText>(nullptr);
  }
  void TearDown() override {
    m_created.clear();
    m_texts.reset();
    g_exploding_manager = nullptr;
    m_effects.reset();
    cCombatFixture::TearDown();
  }

 public:
  // The fixture's pieces, for the rows.
  cBulletsManager& bullets() { return *m_bullets; }
  cEnemyManager& enemies() { return *m_enemies; }
  const cNode* towerRoot() { return m_hierarchy->getTower(0); }
  Bool spawnUnit() { return spawn(0, 100.0f) != nullptr; }

  std::unique_ptr<cExplodingManager> m_effects;
  std::vector<std::unique_ptr<cEmitter>> m_created;
  std::unique_ptr<cFloatingText> m_texts;
};

TEST_P(BattleBounds, PastTheBoundNothingIsMadeWithOneLine) {
  const Bound& b = GetParam();
  for (std::size_t i = 0; i < b.bound; ++i) ASSERT_TRUE(b.make(*this)) << b.what << " " << i;
  Harness::cLogCapture log;
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(b.make(*this)) << b.what;
  EXPECT_EQ(b.count(*this), b.bound) << b.what;
  EXPECT_EQ(log.faults(), std::vector<std::string>{b.line});
  b.release(*this);
  EXPECT_LT(b.count(*this), b.bound) << b.what;
  EXPECT_TRUE(b.make(*this)) << b.what;
  EXPECT_EQ(log.faults().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    , BattleBounds,
    ::testing::Values(
        Bound{"units_alive", cEnemyManager::kMaxUnits,
              [](BattleBounds& f) { return f.spawnUnit(); },
              [](BattleBounds& f) { return f.enemies().getEnemies().size(); },
              [](BattleBounds& f) {
                f.enemies().getEnemies().front()->hit(100.0f, cEnemyBase::kHitPlain);
                // The unit goes once its death effect has played.
                for (int i = 0; i < 180; ++i) {
                  f.m_effects->updateAll(1.0f / 60.0f);
                  f.enemies().update(1.0f / 60.0f);
                }
              },
              "(WW) 512 units are alive, the most a mission may hold; further spawns are dropped."},
        Bound{"enemy_shots_in_flight", cBulletsManager::kMaxBullets,
              [](BattleBounds& f) { return f.bullets().createForEnemy("bolt", kFrom, kFar, 1.0f) > 0.0f; },
              [](BattleBounds& f) { return f.bullets().getBullets().size(); },
              [](BattleBounds& f) { f.bullets().clear(); },
              "(WW) 2048 shots are in flight, the most a mission may hold; further shots are not fired."},
        Bound{"tower_shots_in_flight", cBulletsManager::kMaxBullets,
              [](BattleBounds& f) {
                return f.bullets().createForTower("bolt", kFrom, kFar, f.towerRoot(), 0, 0) > 0.0f;
              },
              [](BattleBounds& f) { return f.bullets().getBullets().size(); },
              [](BattleBounds& f) { f.bullets().clear(); },
              "(WW) 2048 shots are in flight, the most a mission may hold; further shots are not fired."},
        Bound{"spawned_effects", cExplodingManager::kMaxSpawned,
              [](BattleBounds& f) { return f.m_effects->spawnEffect("pop", &kFrom) != nullptr; },
              [](BattleBounds& f) { return f.m_effects->getSpawnedCount(); },
              [](BattleBounds& f) {
                for (int i = 0; i < 180; ++i) f.m_effects->updateAll(1.0f / 60.0f);
              },
              "(WW) 4096 spawned effects are alive, the most the game may hold; further ones are not made."},
        Bound{"created_effects", cExplodingManager::kMaxCreated,
              [](BattleBounds& f) {
                std::unique_ptr<cEmitter> made = f.m_effects->createEmitter("pop", &kFrom);
                if (!made) return false;
                f.m_created.push_back(std::move(made));
                return true;
              },
              [](BattleBounds&) { return cExplodingManager::getCreatedCount(); },
              [](BattleBounds& f) { f.m_created.pop_back(); },
              "(WW) 4096 created effects are alive, the most the game may hold; further ones are not made."},
        Bound{"floating_texts", cFloatingText::kMaxItems,
              [](BattleBounds& f) {
                const std::size_t before = f.m_texts->getCount();
                f.m_texts->addNumber(15, kFrom);
                return f.m_texts->getCount() > before;
              },
              [](BattleBounds& f) { return f.m_texts->getCount(); },
              [](BattleBounds& f) { f.m_texts->update(2.0f); },
              "(WW) 512 floating texts are shown, the most a mission may hold; further ones are not shown."}),
    [](const ::testing::TestParamInfo<Bound>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace CombatTest
