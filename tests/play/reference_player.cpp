#include "reference_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "app/modemachine.h"
#include "common/appmode.h"
#include "common/explodingmanager.h"
#include "common/gamestate.h"
#include "common/node.h"
#include "common/profilekeys.h"
#include "common/towershierarchy.h"
#include "game/combat/bulletsmanager.h"
#include "game/combat/towerbase.h"
#include "game/combat/towersmanager.h"
#include "game/controls/towersbar.h"
#include "game/game.h"
#include "game/world/path.h"
#include "game/world/world.h"
#include "math/convert.h"
#include "math/random.h"
#include "resource/resourcemanager.h"
#include "system/floatingtext.h"
#include "tower_drag.h"
#include "xml/xml.h"

namespace Play {

namespace {

constexpr Int kAirPath = 9;
constexpr Int kBolt = 0, kMortar = 1, kLantern = 2, kHarpoon = 3;
// The ground rotation; fliers add harpoons (nextType).
constexpr std::array<Int, 6> kRotation = {kBolt, kMortar, kBolt, kLantern, kMortar, kBolt};
// A tower out-ranged by an enemy's cannon would be repaired for ever while
// the enemy stands and shoots; the player gives up on it after this many.
constexpr Int kRepairsPerTower = 2;
// The coins the modest player keeps in hand, and the share of the waves from
// which it upgrades.
constexpr Int kModestCushion = 60;
constexpr Float kModestUpgradesFrom = 0.5f;
// Each update is this much time, six times faster with the speed-up.
constexpr Float kUpdateTime = 0.1f;
// 900 s of battle: far longer than any mission.
constexpr Int kUpdateLimit = 1500;

// The shop's purchases in order: (type, node number, level to reach). Every
// root to level 2, then to level 3, then each type's first branch, then the
// second.
std::vector<std::array<Int, 3>> purchaseOrder() {
  std::vector<std::array<Int, 3>> order;
  for (Int level = 2; level <= 3; ++level)
    for (Int type = 0; type < 4; ++type) order.push_back({type, 0, level});
  for (Int node = 1; node <= 2; ++node)
    for (Int type = 0; type < 4; ++type)
      for (Int level = 1; level <= 3; ++level) order.push_back({type, node, level});
  return order;
}

const cNode* nodeOf(Int type, Int number) {
  const cNode* root = g_towers_hierarchy ? g_towers_hierarchy->getTower(static_cast<UInt>(type)) : nullptr;
  if (!root || number == 0) return root;
  return root->getChild(static_cast<UInt>(number - 1));
}

Bool ended(Int phase) { return phase != kPhasePlaying && phase != kPhaseWaveFinished; }

// The mission's strength: the health factor of its first wave's first entry
// (never a boss), as the level tool wrote it; 1 when the file lacks it.
Float missionStrength(Int world, Int mission) {
  Float strength = 1.0f;
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  Engine::cXML* document = resources ? resources->getXML("game/world_" + std::to_string(world) + ".xml") : nullptr;
  if (!document) return strength;
  Engine::iXML *node = nullptr, *waves = nullptr, *wave = nullptr, *enemies = nullptr, *entry = nullptr;
  if (document->getChildAt(static_cast<UInt>(mission), node, nullptr) && node->getChild("waves", waves) &&
      waves->getChildAt(0, wave, nullptr) && wave->getChild("enemies", enemies) &&
      enemies->getChildAt(0, entry, nullptr))
    fromString(strength, entry->getAttribute(L"factor_health"));
  document->release();
  return strength;
}

}  // namespace

cReferencePlayer::cReferencePlayer(Int difficulty, Style style, Float strength_scale,
                                   const Harness::cGameHarness::Options& options)
    : m_difficulty(difficulty), m_style(style), m_strength_scale(strength_scale) {
  m_game = std::make_unique<Harness::cGameHarness>(options);
  m_game->setFps(60.0f);
  m_game->frames(3);
  g_game_state->m_difficulty = difficulty;
  switchMode(kModeBattlefield, true);
  m_game->frames(2);
  EXPECT_NE(cGame::instance(), nullptr) << "the battlefield loads";
  m_health_factor = g_game_state->m_factors[difficulty].m_health;
}

// The difficulty adds its factor to every entry's health factor when the
// mission loads; moving it by the change of strength scales the mission's
// units' (a boss's by the same amount, a smaller share of its own).
void cReferencePlayer::scaleStrength(Int world, Int mission) {
  const Float strength = missionStrength(world, mission) + m_health_factor;
  g_game_state->m_factors[m_difficulty].m_health = m_health_factor + (m_strength_scale - 1.0f) * strength;
}

cReferencePlayer::~cReferencePlayer() {
  if (g_game_state) g_game_state->m_factors[m_difficulty].m_health = m_health_factor;
}

// As the shop's level buttons buy: the next level of a node at its shop
// price; a completed node opens its children.
void cReferencePlayer::shop() {
  cGameState& state = *g_game_state;
  for (const auto& [type, number, level] : purchaseOrder()) {
    const char* key = formatProfileKey(kKeyTowerMaxSublevel, type, number);
    const Int have = state.getInt(key, number == 0 ? 1 : -1);
    if (have >= level) continue;
    if (have != level - 1) break;
    const cNode* node = nodeOf(type, number);
    if (!node) break;
    const Int price = node->getShopPrice(static_cast<UInt>(have));
    if (state.m_stars < price) break;
    state.setStars(state.m_stars - price);
    state.setInt(key, level);
    if (number == 0 && level == 3)
      for (Int child = 1; child <= 2; ++child) {
        const char* child_key = formatProfileKey(kKeyTowerMaxSublevel, type, child);
        if (state.getInt(child_key, -1) < 0) state.setInt(child_key, 0);
      }
  }
  if (g_towers_hierarchy) g_towers_hierarchy->refreshMaxSublevels();
}

Int cReferencePlayer::nextType(cGame& battle) const {
  const Int harpoons = static_cast<Int>(std::count(m_built_types.begin(), m_built_types.end(), kHarpoon));
  const Int total = static_cast<Int>(m_built_types.size());
  if (battle.getWorld()->hasNextWaveKind(2) && harpoons < 1 + total / 4) return kHarpoon;
  const Int ground = total - harpoons;
  return kRotation[static_cast<std::size_t>(ground) % kRotation.size()];
}

Bool cReferencePlayer::bestSpot(cGame& battle, Int type, Vector2& out) const {
  const cWorld& world = *battle.getWorld();
  const cNode* node = nodeOf(type, 0);
  if (!node) return false;
  const Float range = node->getAttackRadius(0);
  std::vector<Vector2> spots(world.getExtraPlaces().begin(), world.getExtraPlaces().end());
  const Float cell = static_cast<Float>(world.getCellSize());
  for (Int row = 0; row < world.getRows(); ++row)
    for (Int column = 0; column < world.getColumns(); ++column)
      if (world.isCellBuildable(column, row))
        spots.push_back(world.getGridOrigin() +
                        Vector2((static_cast<Float>(column) + 0.5f) * cell, (static_cast<Float>(row) + 0.5f) * cell));
  Int best = 0;
  for (const Vector2& spot : spots) {
    if (!world.isBuildable(spot) || !battle.getTowers()->isPlaceFree(spot, nullptr)) continue;
    Int seen = 0;
    for (const auto& path : world.getPaths()) {
      const Bool air = path->getId() == kAirPath;
      if ((air && (type == kMortar || type == kLantern)) || (!air && type == kHarpoon)) continue;
      for (const Vector2& sample : path->getSamples()) seen += (sample - spot).getLength() < range;
    }
    if (seen > best) {
      best = seen;
      out = spot;
    }
  }
  return best > 0;
}

// The drag the towers bar starts, followed to the spot and released there
// (in world units, as the battlefield hands the pointer on).
Bool cReferencePlayer::build(cGame& battle, Int type) {
  Vector2 spot;
  if (!bestSpot(battle, type, spot)) return false;
  cTowersManager* towers = battle.getTowers();
  const Int before = towers->getTowerCount();
  const Vector2 pointer = BattleTest::heldPointer(battle, spot);
  towers->startDrag(type, kDragNewTower);
  towers->build(true, pointer, 0.0f);
  towers->build(false, pointer, 0.0f);
  if (towers->getTowerCount() == before) return false;
  m_built_types.push_back(type);
  return true;
}

void cReferencePlayer::repair(cGame& battle) {
  cTowersManager* towers = battle.getTowers();
  for (cTowerBase* tower : towers->getTowers()) {
    Int& repairs = m_repairs[tower->getId()];
    if (repairs < kRepairsPerTower && tower->getHealthPercent() < 50 && tower->getRepairCost() > 0 &&
        g_game_state->m_money >= tower->getRepairCost()) {
      towers->repair(tower);
      ++repairs;
    }
  }
}

Bool cReferencePlayer::upgrade(cGame& battle, Int reserve) {
  cTowersManager* towers = battle.getTowers();
  for (cTowerBase* tower : towers->getTowers()) {
    if (!tower->canUpgrade()) continue;
    const cNode* node = tower->getNode();
    const cNode* first = node->getChild(0);
    const Bool first_child = !first || first->getMaxSublevel() >= 1;
    const cNode* branch = node->getChild(first_child ? 0 : 1);
    const Int price = tower->getLevel() < 2 ? node->getPrice(tower->getLevel() + 1) : branch->getPrice(0);
    if (g_game_state->m_money >= price + reserve && towers->upgrade(tower, first_child)) {
      ++m_upgrades;
      return true;
    }
  }
  return false;
}

void cReferencePlayer::act(cGame& battle) {
  if (m_style == Style::Modest)
    actModest(battle);
  else
    actGreedy(battle);
}

// One purchase an update.
void cReferencePlayer::actGreedy(cGame& battle) {
  repair(battle);
  if (upgrade(battle, 0)) return;
  const Int type = nextType(battle);
  const cNode* node = nodeOf(type, 0);
  if (node && g_game_state->m_money >= node->getPrice(0)) build(battle, type);
}

void cReferencePlayer::actModest(cGame& battle) {
  const cWorld& world = *battle.getWorld();
  const Int wave = world.getCurrentWave();
  if (m_in_battle && wave == m_bought_in_wave) return;
  const Bool late = static_cast<Float>(wave) >= kModestUpgradesFrom * static_cast<Float>(world.getWaveCount());
  Bool bought = m_in_battle && late && upgrade(battle, kModestCushion);
  if (!bought) {
    const Int type = nextType(battle);
    const cNode* node = nodeOf(type, 0);
    bought = node && g_game_state->m_money >= node->getPrice(0) + kModestCushion && build(battle, type);
  }
  if (bought && m_in_battle) m_bought_in_wave = wave;
}

BattlePeaks cReferencePlayer::peaks() const {
  BattlePeaks peaks;
  const cGame* battle = cGame::instance();
  if (battle && battle->getBullets()) peaks.shots = battle->getBullets()->getMostInFlight();
  if (battle && battle->getFloatingTexts()) peaks.texts = battle->getFloatingTexts()->getMostShown();
  if (const cExplodingManager* effects = cExplodingManager::instance()) {
    peaks.spawned = effects->getMostSpawned();
    peaks.created = effects->getMostCreated();
  }
  return peaks;
}

MissionOutcome cReferencePlayer::play(Int world, Int mission) {
  MissionOutcome outcome;
  outcome.world = world;
  outcome.mission = mission;
  cGame* found = cGame::instance();
  if (!found) return outcome;
  cGame& battle = *found;
  shop();
  for (Int type = 0; type < 4; ++type)
    outcome.roots_upgraded += g_game_state->getInt(formatProfileKey(kKeyTowerMaxSublevel, type, 0), 1) >= 2;
  g_game_state->m_difficulty = m_difficulty;
  scaleStrength(world, mission);
  randomSeed(static_cast<UInt>(20261214 + 12 * world + mission));
  if (!battle.startWorldMission(world, mission)) {
    ADD_FAILURE() << "world " << world << " mission " << mission << " does not start";
    return outcome;
  }
  m_built_types.clear();
  m_repairs.clear();
  m_upgrades = 0;
  m_in_battle = false;
  m_bought_in_wave = -1;
  outcome.lives_start = g_game_state->m_lives;
  // While paused: the starting money spent.
  for (Int i = 0; i < 30; ++i) {
    const std::size_t built = m_built_types.size();
    act(battle);
    if (m_built_types.size() == built) break;
  }
  m_in_battle = true;
  battle.setPaused(false);
  battle.setSpeedUpChecked(true);
  battle.setSpeedUp(true);
  // A tutorial hint pauses the battle to show a tower; the player reads it
  // and plays on, the speed-up (which the pause turned off) on again. A
  // battle whose lives are gone is lost, whatever the battlefield still
  // shows; one still running at the clock is lost too, and marked.
  Int updates = 0;
  for (; updates < kUpdateLimit && !ended(battle.getPhase()) && g_game_state->m_lives > 0; ++updates) {
    if (g_game_state->m_paused) {
      battle.setPaused(false);
      battle.setSpeedUpChecked(true);
      battle.setSpeedUp(true);
    }
    battle.update(kUpdateTime);
    if (battle.getPhase() == kPhasePlaying) act(battle);
  }
  const Int phase = battle.getPhase();
  outcome.won = phase == kPhaseManagement || phase == kPhaseNextMission;
  outcome.seconds = static_cast<Int>(static_cast<Float>(updates * g_game_state->m_speed_factor) * kUpdateTime + 0.5f);
  outcome.timed_out = updates == kUpdateLimit && !ended(phase) && g_game_state->m_lives > 0;
  outcome.lives = g_game_state->m_lives;
  outcome.grade = g_game_state->getInt(formatProfileKey(kKeyMissionState, world, mission), 0);
  outcome.towers = static_cast<Int>(m_built_types.size());
  outcome.coins = g_game_state->m_money;
  outcome.upgrades = m_upgrades;
  outcome.stars = g_game_state->m_stars;

  // The battle's end as the player leaves it: management closed with the
  // heroes kept, a loss's banners passed by. The outcome's dialog stays
  // open until the next mission starts, as the next-mission button does.
  if (battle.getPhase() == kPhaseManagement) {
    battle.getTowersBar()->setManagement(false);
    battle.finishAfterBattle();
  }
  for (Int i = 0; i < 200 && battle.getPhase() == kPhaseLost; ++i) battle.update(kUpdateTime);
  return outcome;
}

}  // namespace Play
