#pragma once
// A mission to fight in, without the battlefield screen: small data files
// (a straight road along y 400 from x -48 to 1072, a 16 x 12 grid of 64
// units where every cell is buildable, a few enemy types, bullets, towers
// and their hierarchy), the progress, the hierarchy, the world with its
// mission loaded and the three combat managers. No effects or sounds exist,
// as on a machine too slow for them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/gamestate.h"
#include "common/towershierarchy.h"
#include "game/combat/bulletsmanager.h"
#include "game/combat/enemymanager.h"
#include "game/combat/towersmanager.h"
#include "game/world/world.h"
#include "game_services.h"

namespace Engine {
class cXML;
class iXML;
}  // namespace Engine

namespace CombatTest {

// A one-run effect file: a burst of particles living `life` seconds.
std::string effectFile(Float life);

class cCombatFixture : public ::testing::Test {
 protected:
  // Lays out the files; `extra` replaces files by name before the start.
  void SetUp() override;
  void TearDown() override;
  void start();

  // Steps of 1/60 s of the three managers, in the battle's order.
  void steps(int count);
  // A unit of the type at that distance on road 0, tinted white.
  cEnemyBase* spawn(UInt type, Float distance = 0.0f);
  // A new tower of the type dropped at the point through the drag (paid,
  // snapped to the cell's centre); null when the drop failed.
  cTowerBase* addTower(UInt type, const Vector2& at);
  // "game/towers.xml", for towers made outside the manager.
  Engine::iXML* towersDocument();

  Harness::cGameServices m_services;
  std::unique_ptr<cGameState> m_state;
  std::unique_ptr<cTowersHierarchy> m_hierarchy;
  std::unique_ptr<cWorld> m_world;
  std::unique_ptr<cTowersManager> m_towers;
  std::unique_ptr<cEnemyManager> m_enemies;
  std::unique_ptr<cBulletsManager> m_bullets;
  Engine::cXML* m_towers_document = nullptr;
};

}  // namespace CombatTest
