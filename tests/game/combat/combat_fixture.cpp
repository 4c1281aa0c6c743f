/*
 * Gives the combat tests a small game built from fixed XML data. SetUp only writes the data files
 * into m_services, so a test may overwrite any of them and must then call start(), which brings up
 * the services, game state, towers hierarchy, world and mission, then the bullet, tower and enemy
 * managers, and points the globals at them. TearDown frees these and clears the globals. steps()
 * advances towers, enemies and bullets in that order, one 1/60 s tick at a time.
 */
#include "combat_fixture.h"

#include "common/node.h"
#include "game/combat/enemybase.h"
#include "game/combat/towerbase.h"
#include "game/world/gamerandom.h"
#include "platform/particles/pyro_format.h"
#include "platform/particles/pyro_semantics.h"
#include "resource/resourcemanager.h"
#include "xml/xml.h"

namespace CombatTest {

namespace {

// A single world whose file is the world document below; start() selects it as world 0.
const char* const kWorlds =
    "<worlds><worlds><world path=\"game/world_0.xml\"/></worlds>"
    "<cell rect=\"0 0 64 64\" frames=\"3\" cell_size=\"64\"/></worlds>";

// One mission with one path at y = 400, running from x = -48 to x = 1072. Its only wave has one
// soldier with start_time 1000, so spawned units are normally the only ones alive.
const char* const kWorld =
    "<world><mission money_start=\"500\" lives=\"5\" money_finish=\"3 2 1\">"
    "<background mask=\"game/maps/all.mask\"><background rect=\"0 0 1024 768\"/>"
    "<extra_tower_places><place position=\"500 300\"/></extra_tower_places>"
    "<pathes><path id=\"0\"><p point=\"-48 400\"/><p point=\"200 400\"/><p point=\"600 400\"/>"
    "<p point=\"1000 400\"/><p point=\"1072 400\"/></path></pathes></background>"
    "<waves><wave><enemies><e enemy_id=\"0\" count=\"1\" path_id=\"0\" start_time=\"1000\" delta_time=\"1\"/>"
    "</enemies></wave></waves></mission></world>";

// Units without pictures: their sizes come from the rects.
const char* const kEnemies =
    "<enemies><units>"
    "<soldier kind=\"0\" health=\"30\" speed=\"60\" money=\"3\" path_deviation=\"0\" self_radius=\"10\">"
    "<base rect=\"0 0 20 20\"/></soldier>"
    "<truck kind=\"1\" health=\"100\" speed=\"60\" money=\"7\" path_deviation=\"10\" self_radius=\"10\">"
    "<base rect=\"0 0 20 20\"/></truck>"
    "<tank_light kind=\"1\" health=\"100\" speed=\"60\" money=\"10\" path_deviation=\"0\" self_radius=\"10\""
    " shoot_period=\"2\" time_stop_before_shoot=\"0.5\"><base rect=\"0 0 20 20\"/>"
    "<cannons><cannon bullet_name=\"shell\" attack_speed=\"0.5\" attack_radius=\"150\" rotation_speed=\"1000\"/>"
    "</cannons></tank_light>"
    "<tank_heavy kind=\"1\" health=\"100\" speed=\"60\" path_deviation=\"0\"><base rect=\"0 0 40 20\"/>"
    "<smokes><smoke position=\"-30 0\" name=\"exhaust\"/></smokes></tank_heavy>"
    "<troop_carrier kind=\"1\" health=\"10\" speed=\"60\" money=\"12\" path_deviation=\"0\" self_radius=\"10\">"
    "<base rect=\"0 0 20 20\"/><troop_carrier count=\"3\" contain_id=\"0\" delta_time=\"1.5\">"
    "<base_destroyed><frame rect=\"0 0 8 8\"/></base_destroyed></troop_carrier></troop_carrier>"
    "<fighter kind=\"2\" health=\"50\" speed=\"60\" path_deviation=\"0\" self_radius=\"12\">"
    "<base rect=\"0 0 20 20\"/><aircraft altitude=\"40\" shadow_color=\"50000000\"/></fighter>"
    "</units></enemies>";

// 'bolt' is the only entry with three different power levels (10, 20, 30). 'still' has speed 0,
// and 'slowpoke' flies at 60 with a scale between 1 and 2.
const char* const kBullets =
    "<bullets>"
    "<bolt range=\"20 20 20\" power=\"10 20 30\" speed=\"600 600 600\"/>"
    "<slowpoke range=\"20\" power=\"10\" speed=\"60\"><bullet rect=\"0 0 4 4\" scale_min=\"1\" scale_max=\"2\"/>"
    "</slowpoke>"
    "<flame range=\"30\" power=\"10\" speed=\"600\"><flame/></flame>"
    "<trail range=\"10\" power=\"5\" speed=\"600\"><fireball count=\"3\" delta=\"10\" name=\"trail\"/></trail>"
    "<shell range=\"20\" power=\"10\" speed=\"600\"/>"
    "<still range=\"10\" power=\"4\" speed=\"0\"/>"
    "</bullets>";

// One gun each; type 1 has two.
const char* const kTowers =
    "<towers_art tower_max_test_radius=\"35\" floating_tower_delta_ipad=\"0 0\"><towers>"
    "<tower_a><root self_radius=\"20\"><guns><gun bullet_name=\"bolt\" rotation_speed=\"90\"/></guns></root>"
    "<left self_radius=\"20\"><guns><gun bullet_name=\"bolt\" rotation_speed=\"90\"/></guns></left></tower_a>"
    "<tower_b><twin self_radius=\"20\"><guns><gun bullet_name=\"bolt\" rotation_speed=\"90\"/>"
    "<gun bullet_name=\"bolt\" rotation_speed=\"90\"/></guns></twin></tower_b>"
    "</towers></towers_art>";

// tower_a's hit_coefficient has 0 in its seventh place, so enemy type 6 takes no damage from it.
// Its two child nodes cost 100/50/75 and 10/10/10 per level.
const char* const kHierarchy =
    "<hierarchy><towers sell_coefficient=\"0.6\" repair_coefficient=\"0.33\" hero_tower_price_coefficient=\"1.5\">"
    "<tower_a tower_name=\"root\" price=\"100 100 100\" experience=\"100 200 300\" attack_speed=\"2 2 2\""
    " attack_radius=\"100 100 100\" health=\"100 120 140\" hit_coefficient=\"1 1 1 1 1 1 0 1 1\">"
    "<node tower_name=\"left\" price=\"100 50 75\" experience=\"400 500 600\" attack_speed=\"2 2 2\""
    " attack_radius=\"100 100 100\" health=\"200 200 200\"/>"
    "<node tower_name=\"right\" price=\"10 10 10\" experience=\"400 500 600\" attack_speed=\"2 2 2\""
    " attack_radius=\"100 100 100\" health=\"200 200 200\"/>"
    "</tower_a>"
    "<tower_b tower_name=\"twin\" price=\"50 50 50\" experience=\"100 200 300\" attack_speed=\"2 2 2\""
    " attack_radius=\"300 300 300\" health=\"100 100 100\"/>"
    "</towers></hierarchy>";

}  // namespace

// Builds a particle effect file in memory with one emitter 'fx' and one layer. The `life` argument
// sets the layer's constant life curve, and the bytes are returned as a std::string to be written
// as data.
std::string effectFile(Float life) {
  using namespace PyroParticles;
  LayerRecord layer = makeLayerRecord("layer");
  // Burst value 4 together with a rate curve held at 0.
  layer.values[kLayerBurst] = 4;
  layer.curves[kLayerLife] = Curve::constant(life);
  layer.curves[kLayerRate] = Curve::constant(0.0f);
  layer.curves[kLayerSize] = Curve::constant(8.0f);
  EmitterRecord emitter = makeEmitterRecord("fx");
  emitter.values[kEmitterRunTime] = floatToRaw(0.1f);
  emitter.layers.push_back(layer);
  EffectFileContent content;
  content.emitters.push_back(emitter);
  // The writer's bytes are copied one to one into the string, so any byte value, zero included, is
  // kept.
  const std::vector<std::uint8_t> bytes = writeEffectFile(content);
  return std::string(bytes.begin(), bytes.end());
}

// Writes every file start() reads; each call here replaces whatever a file held before.
void cCombatFixture::SetUp() {
  m_services.writeData("game/complexity.xml", "<complexity><easy/><hard/></complexity>");
  m_services.writeData("game/worlds.xml", kWorlds);
  m_services.writeData("game/world_0.xml", kWorld);
  // A mask of 192 bytes, each of value 1.
  m_services.writeData("game/maps/all.mask", std::string(192, '\1'));
  m_services.writeData("game/enemies.xml", kEnemies);
  m_services.writeData("game/bullets.xml", kBullets);
  m_services.writeData("game/towers.xml", kTowers);
  m_services.writeData("game/towers_hierarchy.xml", kHierarchy);
}

// Call only after SetUp, and after any data a test overwrites. An ASSERT_TRUE failing here ends
// only start() and not the test, so the managers below would stay unmade.
void cCombatFixture::start() {
  m_services.start();
  m_state = std::make_unique<cGameState>();
  g_game_state = m_state.get();
  m_hierarchy = std::make_unique<cTowersHierarchy>();
  g_towers_hierarchy = m_hierarchy.get();
  // Needs g_towers_hierarchy, which is set on the line above.
  m_hierarchy->refreshMaxSublevels();
  m_world = std::make_unique<cWorld>();
  ASSERT_TRUE(m_world->selectWorld(0));
  ASSERT_TRUE(m_world->loadMission(0));
  // Set after loadMission, so the test sees 1000 money and 5 lives whatever the mission set.
  m_state->m_money = 1000;
  m_state->m_lives = 5;
  // A fixed seed keeps any random choice the same from run to run.
  gameRandom().seed(7);
  m_bullets = std::make_unique<cBulletsManager>();
  m_towers = std::make_unique<cTowersManager>(m_world.get(), nullptr);
  m_enemies = std::make_unique<cEnemyManager>(m_world.get(), nullptr);
}

// Frees objects roughly in reverse order of start(): the managers before the world, and each
// global cleared before its object is freed.
void cCombatFixture::TearDown() {
  // Gives back the document that towersDocument() fetched, if it was ever asked for.
  if (m_towers_document) m_towers_document->release();
  m_enemies.reset();
  m_towers.reset();
  m_bullets.reset();
  m_world.reset();
  g_towers_hierarchy = nullptr;
  m_hierarchy.reset();
  g_game_state = nullptr;
  m_state.reset();
}

// Each tick moves towers first, then enemies, then bullets. A bullet fired in a tick is therefore
// updated in that same tick.
void cCombatFixture::steps(int count) {
  for (int i = 0; i < count; ++i) {
    m_towers->update(1.0f / 60.0f);
    m_enemies->update(1.0f / 60.0f);
    m_bullets->update(1.0f / 60.0f);
  }
}

// `distance` is passed straight through; the second and third arguments are fixed.
cEnemyBase* cCombatFixture::spawn(UInt type, Float distance) {
  return m_enemies->spawn(type, 0xFFFFFFFFu, 0, distance);
}

// Places a tower by starting a drag for a new tower and calling build twice at `at`, first with
// true and then with false. Success is judged only by whether the tower count went up; if it did
// not, the result is nullptr.
cTowerBase* cCombatFixture::addTower(UInt type, const Vector2& at) {
  const Int before = m_towers->getTowerCount();
  m_towers->startDrag(static_cast<Int>(type), kDragNewTower);
  m_towers->build(true, at, 0.0f);
  m_towers->build(false, at, 0.0f);
  // With an unchanged count, back() would return a tower that was already there, so nullptr is
  // returned instead.
  if (m_towers->getTowerCount() == before) return nullptr;
  return m_towers->getTowers().back();
}

// Fetched from the resource manager on first use and cached until TearDown releases it.
Engine::iXML* cCombatFixture::towersDocument() {
  if (!m_towers_document) m_towers_document = Engine::iResourceManager::instance()->getXML("game/towers.xml");
  return m_towers_document;
}

}  // namespace CombatTest
