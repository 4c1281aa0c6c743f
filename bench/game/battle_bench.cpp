// One 1/60 s step of a big fight on the data set's enemies, bullets, towers
// and particle effects: 500 units walking four roads at their own speeds,
// 100 towers of the four types shooting them with real damage (the units'
// shells do none, so the towers stand), the dead exploding and leaving the
// field, and a new wave of 50 entering whenever the field has room for it
// (the goal is at most 0.25 ms on one core, so that six steps a frame at
// speed-up stay under a tenth of a 60 FPS frame). Against two floors: the
// towers' bare loop (500 points moved and, for each tower gun, a scan of the
// 500 for the nearest), and the fight's bare loop, which adds the rest of
// the least such a step must do, with the fight's own counts: each shooting
// cannon's scan of the towers for the nearest, and the live particles moved.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../support/ratio_reporter.h"
#include "common/explodingmanager.h"
#include "common/gamestate.h"
#include "common/towershierarchy.h"
#include "game/combat/bulletsmanager.h"
#include "game/combat/cannon.h"
#include "game/combat/enemybase.h"
#include "game/combat/enemymanager.h"
#include "game/combat/towerbase.h"
#include "game/combat/towersmanager.h"
#include "game/controls/towerinfo.h"
#include "game/world/enemyfactors.h"
#include "game/world/gamerandom.h"
#include "game/world/world.h"
#include "game_services.h"
#include "system/gfxrenderer.h"

namespace {

constexpr Float kStep = 1.0f / 60.0f;
constexpr Int kEnemies = 500;
constexpr Int kTowers = 100;
constexpr Int kRoads = 4;
constexpr Int kWave = 50;

std::string readStaged(const std::string& name) {
  std::ifstream in(std::string(ORV_STAGE_GAME_DIR) + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Four horizontal roads across a 1024 x 768 map, 150 units apart.
std::string worldFile() {
  std::string roads;
  for (Int r = 0; r < kRoads; ++r) {
    const std::string y = std::to_string(160 + 150 * r);
    roads += "<path id=\"" + std::to_string(r) + "\"><p point=\"-48 " + y + "\"/><p point=\"300 " + y +
             "\"/><p point=\"700 " + y + "\"/><p point=\"1072 " + y + "\"/></path>";
  }
  return "<world><mission money_start=\"100000\" lives=\"20\"><background mask=\"game/maps/all.mask\">"
         "<background rect=\"0 0 1024 768\"/><pathes>" +
         roads +
         "</pathes></background><waves><wave><enemies><e enemy_id=\"0\" count=\"1\" path_id=\"0\""
         " start_time=\"100000\" delta_time=\"1\"/></enemies></wave></waves></mission></world>";
}

class cBattle {
 public:
  cBattle() {
    m_services.writeData("game/worlds.xml",
                         "<worlds><worlds><world path=\"game/world_0.xml\"/></worlds>"
                         "<cell rect=\"0 0 64 64\" frames=\"3\" cell_size=\"64\"/></worlds>");
    m_services.writeData("game/world_0.xml", worldFile());
    m_services.writeData("game/maps/all.mask", std::string(192, '\1'));
    for (const char* name : {"enemies.xml", "bullets.xml", "towers.xml", "towers_hierarchy.xml", "complexity.xml"})
      m_services.writeData(std::string("game/") + name, readStaged(name));
    // The data set's effects, so that shots, hits and deaths make theirs.
    for (const auto& entry : std::filesystem::directory_iterator(std::string(ORV_STAGE_GAME_DIR) + "/../particles"))
      m_services.writeData("particles/" + entry.path().filename().string(),
                           readStaged("../particles/" + entry.path().filename().string()));
    m_services.start();
    m_state = std::make_unique<cGameState>();
    g_game_state = m_state.get();
    m_hierarchy = std::make_unique<cTowersHierarchy>();
    g_towers_hierarchy = m_hierarchy.get();
    m_hierarchy->refreshMaxSublevels();
    m_world = std::make_unique<cWorld>();
    m_world->selectWorld(0);
    m_world->loadMission(0);
    gameRandom().seed(1);
    m_state->m_money = 1000000;
    // Enough lives that the units who get through never end the fight.
    m_state->m_lives = 1000000;
    m_bullets = std::make_unique<cBulletsManager>();
    m_towers = std::make_unique<cTowersManager>(m_world.get(), nullptr);
    // The panel the battlefield gives it, which each step asks for a click.
    m_towers->setPanel(std::make_unique<cTowerInfo>(m_world.get(), nullptr));
    m_enemies = std::make_unique<cEnemyManager>(m_world.get(), nullptr);
    // Towers on rows of cells beside the roads, the types in turn.
    const Float rows[] = {96.0f, 224.0f, 352.0f, 416.0f, 544.0f, 672.0f, 736.0f};
    for (Int i = 0; i < kTowers; ++i) {
      const Vector2 at(static_cast<Float>(32 + 64 * (i % 16)), rows[i / 16]);
      m_towers->startDrag(i % 4, kDragNewTower);
      m_towers->build(true, at, 0.0f);
      m_towers->build(false, at, 0.0f);
    }
    // Effects are made only while the frame rate allows them.
    gfxRenderer::instance()->setFps(60.0f);
    m_effects = std::make_unique<cExplodingManager>();
    g_exploding_manager = m_effects.get();
    // The field filled along the roads' whole length to start with.
    for (Int i = 0; i < kEnemies; ++i) spawn(static_cast<UInt>(i % 9), i % kRoads, static_cast<Float>((i * 7) % 1100));
  }

  ~cBattle() {
    m_enemies.reset();
    m_towers.reset();
    m_bullets.reset();
    m_world.reset();
    g_exploding_manager = nullptr;
    m_effects.reset();
    g_towers_hierarchy = nullptr;
    g_game_state = nullptr;
  }

  void step() {
    m_towers->update(kStep);
    m_enemies->update(kStep);
    m_bullets->update(kStep);
    m_effects->updateAll(kStep);
    // A new wave enters the roads' starts as soon as there is room for it.
    if (enemies() <= kEnemies - kWave) {
      for (Int i = 0; i < kWave; ++i)
        spawn(static_cast<UInt>((m_waves + i) % 9), i % kRoads, static_cast<Float>(i / kRoads * 12));
      ++m_waves;
    }
  }

  Int towers() const { return m_towers->getTowerCount(); }
  Int enemies() const { return static_cast<Int>(m_enemies->getEnemies().size()); }
  Int bullets() const { return static_cast<Int>(m_bullets->getBullets().size()); }
  Int waves() const { return m_waves; }
  Int effects() const { return static_cast<Int>(m_effects->getSpawnedCount()); }
  Int particles() const { return m_effects->getParticleCount(); }
  Int guns() const {
    Int count = 0;
    for (const cTowerBase* tower : m_towers->getTowers()) count += static_cast<Int>(tower->getGuns().size());
    return count;
  }
  // The units' cannons that shoot, each of which looks for a tower a step.
  Int shootingCannons() const {
    Int count = 0;
    for (const auto& unit : m_enemies->getEnemies())
      for (const auto& cannon : unit->getCannons()) count += cannon->mayShoot() ? 1 : 0;
    return count;
  }

 private:
  // The units shoot back with harmless shells, so that the same 100 towers
  // stand however many steps the benchmark takes.
  void spawn(UInt type, Int road, Float distance) {
    EnemyFactors factors;
    factors.m_hit_power = 0.0f;
    if (cEnemyBase* unit = m_enemies->spawn(type, 0xFFFFFFFFu, road, distance)) unit->applyWaveFactors(factors);
  }

  Harness::cGameServices m_services;
  std::unique_ptr<cGameState> m_state;
  std::unique_ptr<cTowersHierarchy> m_hierarchy;
  std::unique_ptr<cExplodingManager> m_effects;
  std::unique_ptr<cWorld> m_world;
  std::unique_ptr<cBulletsManager> m_bullets;
  std::unique_ptr<cTowersManager> m_towers;
  std::unique_ptr<cEnemyManager> m_enemies;
  Int m_waves = 0;
};

void BM_BattleStep(benchmark::State& state) {
  cBattle battle;
  for (int i = 0; i < 120; ++i) battle.step();  // guns turned, bullets in flight
  for (auto _ : state) battle.step();
  state.counters["towers"] = battle.towers();
  state.counters["enemies"] = battle.enemies();
  state.counters["bullets"] = battle.bullets();
  state.counters["waves"] = battle.waves();
  state.counters["effects"] = battle.effects();
}

// What a step of the fight does, counted once the fight has settled.
struct Workload {
  Int guns = kTowers * 6 / 5;
  Int cannons = 0;
  Int particles = 0;
};
Workload g_workload;

Workload measureWorkload() {
  cBattle battle;
  for (int i = 0; i < 600; ++i) battle.step();
  return Workload{battle.guns(), battle.shootingCannons(), battle.particles()};
}

std::vector<Vector2> unitPoints() {
  std::vector<Vector2> points(kEnemies);
  for (Int i = 0; i < kEnemies; ++i)
    points[static_cast<std::size_t>(i)] =
        Vector2(static_cast<Float>(i * 2 % 1024), static_cast<Float>(160 + 150 * (i % 4)));
  return points;
}

std::vector<Vector2> towerPoints() {
  std::vector<Vector2> towers(kTowers);
  for (Int i = 0; i < kTowers; ++i)
    towers[static_cast<std::size_t>(i)] =
        Vector2(static_cast<Float>(32 + 64 * (i % 16)), static_cast<Float>(160 + 150 * (i / 16 % 4) + 64));
  return towers;
}

// The nearest of the points within the range of the asker.
Int nearest(const std::vector<Vector2>& points, const Vector2& at, Float range) {
  Float best = range * range;
  Int found = -1;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Vector2 d = points[i] - at;
    const Float squared = d.x * d.x + d.y * d.y;
    if (squared < best) {
      best = squared;
      found = static_cast<Int>(i);
    }
  }
  return found;
}

void moveAndScanForTowers(std::vector<Vector2>& points, const std::vector<Vector2>& towers, Int guns) {
  for (Vector2& p : points) p.x = p.x > 1024.0f ? 0.0f : p.x + 0.05f;
  for (Int g = 0; g < guns; ++g)
    benchmark::DoNotOptimize(nearest(points, towers[static_cast<std::size_t>(g % kTowers)], 150.0f));
}

// The towers' floor: 500 points moved and 120 scans for the nearest of them.
void BM_BareLoop(benchmark::State& state) {
  std::vector<Vector2> points = unitPoints();
  const std::vector<Vector2> towers = towerPoints();
  for (auto _ : state) {
    moveAndScanForTowers(points, towers, kTowers * 6 / 5);
    benchmark::ClobberMemory();
  }
}

// The fight's floor: the towers' with the fight's guns, each shooting
// cannon's scan of the towers, and the live particles aged and moved.
void BM_BareFight(benchmark::State& state) {
  struct Particle {
    Float x, y, vx, vy, age, life;
  };
  std::vector<Vector2> points = unitPoints();
  const std::vector<Vector2> towers = towerPoints();
  std::vector<Particle> particles(static_cast<std::size_t>(g_workload.particles));
  for (std::size_t i = 0; i < particles.size(); ++i) {
    const Float f = static_cast<Float>(i % 97);
    particles[i] = Particle{f * 10.0f, f * 7.0f, f - 48.0f, 30.0f - f, 0.0f, 0.5f + f / 97.0f};
  }
  for (auto _ : state) {
    moveAndScanForTowers(points, towers, g_workload.guns);
    for (Int c = 0; c < g_workload.cannons; ++c)
      benchmark::DoNotOptimize(nearest(towers, points[static_cast<std::size_t>(c * 7 % kEnemies)], 160.0f));
    for (Particle& p : particles) {
      p.age += kStep;
      if (p.age > p.life) p.age = 0.0f;
      p.x += p.vx * kStep;
      p.y += p.vy * kStep;
    }
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_BattleStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareFight)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  g_workload = measureWorkload();
  Bench::cRatioReporter reporter;
  Bench::runBenchmarks(argc, argv, reporter);
  const double step = reporter.time("BM_BattleStep");
  const double towers = reporter.time("BM_BareLoop");
  const double fight = reporter.time("BM_BareFight");
  std::printf("\nThe fight's floor: %d guns, %d shooting cannons, %d particles.\n", g_workload.guns,
              g_workload.cannons, g_workload.particles);
  if (step > 0.0) std::printf("One battle step: %.1f us (goal 250 us).\n", step);
  if (step > 0.0 && towers > 0.0) std::printf("Step / the towers' bare loop: %.2f.\n", step / towers);
  if (step > 0.0 && fight > 0.0) std::printf("Step / the fight's bare loop: %.2f.\n", step / fight);
  return 0;
}
