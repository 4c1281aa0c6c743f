#include "game/combat/enemymanager.h"

#include <algorithm>
#include <limits>

#include "common/gamesoundmanager.h"
#include "common/gamestate.h"
#include "common/gui/notification.h"
#include "common/node.h"
#include "game/combat/enemybase.h"
#include "game/combat/healthbar.h"
#include "game/combat/keysort.h"
#include "game/world/world.h"
#include "log/log.h"
#include "resource/resourcemanager.h"
#include "xml/xml.h"

namespace {

cEnemyManager* g_enemy_manager = nullptr;
Int g_shot_counters[cEnemyManager::kTypeCount] = {};

// The units and what they reach lie apart in memory: a unit is asked for
// this many units ahead of its update, and what it reaches a few after, so
// that both arrive while the units before it step.
constexpr std::size_t kFetchAhead = 8;
constexpr std::size_t kFetchPartsAhead = 4;

constexpr Int kTypeSoldier = 0;
constexpr Int kSoldiersForNotice = 1000;
constexpr Int kSoldiersNotice = 10;

const char* const kTypeTags[cEnemyManager::kTypeCount] = {
    "soldier", "truck", "car", "tank_light", "tank_heavy", "troop_carrier", "fighter", "airship", "bomber"};

// The looping engine sound of each group; the aircraft share group 6.
const char* const kEngineSounds[cEnemyManager::kTypeCount] = {"unit_soldier_step",
                                                              "unit_machine_engine_2",
                                                              "unit_machine_engine_1",
                                                              "unit_tank_light_engine",
                                                              "unit_tank_heavy_engine",
                                                              nullptr,
                                                              "unit_aircraft_engine",
                                                              nullptr,
                                                              nullptr};
const UInt kSoundGroup[cEnemyManager::kTypeCount] = {0, 1, 2, 3, 4, 5, 6, 6, 6};
const UInt kSoundOrder[] = {0, 3, 4, 2, 1, 6};

}  // namespace

cEnemyManager::cEnemyManager(cWorld* world, const iCamera* camera)
    : m_world(world), m_camera(camera), m_health_bar(std::make_unique<cHealthBar>()) {
  g_enemy_manager = this;
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  m_document = resources ? resources->getXML("game/enemies.xml") : nullptr;
  if (!m_document || !m_document->getChild("units", m_types) || !m_types) {
    m_types = nullptr;
    Engine::logMessage("(EE) Units section not defined!");
  }
  for (UInt type = 0; type < kTypeCount; ++type) {
    m_type_elements[type] = readType(type);
    if (auto unit = createEnemy(type)) m_kinds[type] = static_cast<Int>(unit->getKind());
  }
  // The profile's whole count: only a negative one is damage.
  if (g_game_state)
    m_soldiers_killed = g_game_state->getClampedInt("enemy_soldiers_died", 0, 0, std::numeric_limits<Int>::max());
}

cEnemyManager::~cEnemyManager() {
  if (g_game_state) g_game_state->setInt("enemy_soldiers_died", m_soldiers_killed);
  clear();
  if (m_document) m_document->release();
  if (g_enemy_manager == this) g_enemy_manager = nullptr;
}

cEnemyManager* cEnemyManager::instance() { return g_enemy_manager; }

Int& cEnemyManager::shotCounter(UInt type) { return g_shot_counters[type % kTypeCount]; }

Engine::iXML* cEnemyManager::readType(UInt type) const {
  Engine::iXML* element = nullptr;
  if (!m_types || !m_types->getChild(kTypeTags[type], element) || !element) return nullptr;
  struct Parts {
    const char* tag;
    UInt bound;
  };
  for (const Parts& parts :
       {Parts{"cannons", kMaxCannons}, Parts{"animations", kMaxAnimations}, Parts{"smokes", kMaxSmokes}}) {
    Engine::iXML* list = nullptr;
    if (!element->getChild(parts.tag, list) || !list || list->getChildCount() <= parts.bound) continue;
    Engine::logMessage(
        "(EE) File 'game/enemies.xml': unit '%s' is refused as damaged: it has %u %s, above the bound of %u.",
        kTypeTags[type], list->getChildCount(), parts.tag, parts.bound);
    return nullptr;
  }
  return element;
}

std::unique_ptr<cEnemyBase> cEnemyManager::createEnemy(UInt type) const {
  if (type >= kTypeCount || !m_type_elements[type]) return nullptr;
  return std::make_unique<cEnemyBase>(m_type_elements[type], static_cast<Int>(type));
}

cEnemyBase* cEnemyManager::spawn(UInt type, UInt colour, Int path_id, Float distance) {
  if (m_units.size() >= kMaxUnits) {
    if (!m_full_logged)
      Engine::logMessage("(WW) %zu units are alive, the most a mission may hold; further spawns are dropped.",
                         kMaxUnits);
    m_full_logged = true;
    return nullptr;
  }
  std::unique_ptr<cEnemyBase> unit = createEnemy(type);
  if (!unit) return nullptr;
  unit->setId(m_next_id++);
  unit->load(colour);
  unit->startOnPath(m_world ? m_world->findPath(path_id) : nullptr, path_id, distance);
  m_units.push_back(std::move(unit));
  m_targets_stale = true;
  m_places_stale = true;
  return m_units.back().get();
}

void cEnemyManager::update(Float dt) {
  Bool present[kTypeCount] = {};
  m_targets_stale = true;
  // Troops released in this walk are appended and wait for the next step;
  // removed units leave empty slots until the walk ends, so the order holds.
  const std::size_t count = m_units.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kFetchAhead < count) m_units[i + kFetchAhead]->prefetch();
    if (i + kFetchPartsAhead < count) m_units[i + kFetchPartsAhead]->prefetchParts();
    cEnemyBase& unit = *m_units[i];
    const Int result = unit.update(dt);
    if (result == cEnemyBase::kAlive) {
      if (unit.isTargetable()) present[kSoundGroup[static_cast<UInt>(unit.getType()) % kTypeCount]] = true;
      continue;
    }
    if (result == cEnemyBase::kGotThrough && m_world) m_world->onLifeLost();
    // The count stops short of overflowing.
    if (result == cEnemyBase::kFinished && unit.getType() == kTypeSoldier &&
        m_soldiers_killed < std::numeric_limits<Int>::max() && ++m_soldiers_killed == kSoldiersForNotice)
      if (cNotification* notice = g_game_state ? g_game_state->getNotification() : nullptr)
        notice->show(kSoldiersNotice);
    m_units[i].reset();
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < m_units.size(); ++i)
    if (m_units[i]) m_units[kept++] = std::move(m_units[i]);
  m_units.resize(kept);
  m_places_stale = true;
  updateEngineSounds(present);
}

void cEnemyManager::updateEngineSounds(const Bool present[kTypeCount]) {
  for (UInt group : kSoundOrder) {
    if (present[group] && !m_engine_sounds[group]) {
      if (g_game_sounds) m_engine_sounds[group] = g_game_sounds->play(kEngineSounds[group], true);
    } else if (!present[group] && m_engine_sounds[group]) {
      if (g_game_sounds) g_game_sounds->killSound(m_engine_sounds[group]);
      m_engine_sounds[group] = nullptr;
    }
  }
}

void cEnemyManager::prepareTargets() const {
  // The places are made after the units last moved or the list changed,
  // so they hold what the units would answer, and no unit is visited here.
  // The lists are sized first and filled field by field: a whole item made
  // aside and copied in waits for its own parts to be stored.
  const cEnemyPlaces& places = getPlaces();
  m_targets.resize(places.size());
  std::size_t count = 0;
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (!places.wasTargetable(i)) continue;
    Target& target = m_targets[count++];
    target.remaining = places.getRemainingPath(i);
    target.place = static_cast<UInt>(i);
    target.unit = m_units[i].get();
  }
  m_targets.resize(count);
  stableSortByKey(m_targets, m_sort_scratch, [](const Target& target) { return target.remaining; });
  std::vector<RangeDisc>& discs = m_index.edit();
  discs.resize(count);
  m_target_types.resize(count);
  m_ranks.assign(places.size(), cRangeIndex::kNone);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t place = m_targets[i].place;
    m_ranks[place] = static_cast<Int>(i);
    discs[i].x = places.getX(place);
    discs[i].y = places.getY(place);
    discs[i].radius = places.getRadius(place);
    m_target_types[i] = places.getType(place);
  }
  m_index.build();
  m_targets_stale = false;
}

// The first unit in order of remaining path that passes every test is the
// least remaining path, ties to the earliest spawned. The tests that read
// only the order come first; a unit killed since the order was made (which
// means reading the unit) is passed over afterwards, and the search goes on
// behind it. The gun's unit of the step before, while it passes the tests
// that read the order, is an answer already: only the units before it in
// order need searching.
cEnemyBase* cEnemyManager::findTarget(const Vector2& position, Float range, const cNode* node,
                                      const std::vector<cEnemyBase*>& excluded) const {
  LastTarget none;
  return findTarget(position, range, node, excluded, none);
}

cEnemyBase* cEnemyManager::findTarget(const Vector2& position, Float range, const cNode* node,
                                      const std::vector<cEnemyBase*>& excluded, LastTarget& last_target) const {
  if (m_targets_stale) prepareTargets();
  const auto accept = [&](Int index) {
    const std::size_t at = static_cast<std::size_t>(index);
    if (node && node->getHitCoefficient(m_target_types[at]) <= 0.0f) return false;
    return std::find(excluded.begin(), excluded.end(), m_targets[at].unit) == excluded.end();
  };
  const Int whole = static_cast<Int>(m_targets.size());
  Int until = whole;
  const Int last = rankOf(last_target);
  if (last != cRangeIndex::kNone && m_index.reaches(last, position, range) && accept(last)) {
    until = last + 1;
    // Mostly the answer again, whose unit is asked whether it lives: its
    // memory is asked for while the units before it are searched.
    __builtin_prefetch(m_targets[static_cast<std::size_t>(last)].unit);
  }
  last_target = LastTarget();
  for (Int from = 0;;) {
    const Int found = m_index.findFirst(position, range, accept, from, until);
    if (found == cRangeIndex::kNone) {
      // Nothing before the end searched passes: the rest follows.
      if (until == whole) return nullptr;
      from = until;
      until = whole;
      continue;
    }
    const Target& target = m_targets[static_cast<std::size_t>(found)];
    if (target.unit->isTargetable()) {
      last_target.id = target.unit->getId();
      last_target.place = target.place;
      return target.unit;
    }
    from = found + 1;
  }
}

Int cEnemyManager::rankOf(const LastTarget& last) const {
  if (last.id == 0 || m_ranks.empty()) return cRangeIndex::kNone;
  // The list is in spawn order, which is the ids' order, and a unit only
  // moves toward its front as others leave it.
  std::size_t place = std::min(static_cast<std::size_t>(last.place), m_ranks.size() - 1);
  while (place > 0 && m_places.getId(place) > last.id) --place;
  return m_places.getId(place) == last.id ? m_ranks[place] : cRangeIndex::kNone;
}

const cEnemyPlaces& cEnemyManager::getPlaces() const {
  if (m_places_stale) {
    m_places.assign(m_units);
    m_places_stale = false;
  }
  return m_places;
}

cEnemyBase* cEnemyManager::findById(UInt id) const {
  for (const auto& unit : m_units)
    if (unit->getId() == id) return unit.get();
  return nullptr;
}

void cEnemyManager::drawGround() {
  for (auto& unit : m_units)
    if (unit->getKind() != 2) unit->draw();
}

void cEnemyManager::drawHealthBars() {
  for (const auto& unit : m_units) m_health_bar->drawEnemy(unit.get());
}

void cEnemyManager::drawAir() {
  for (auto& unit : m_units)
    if (unit->getKind() == 2) unit->draw();
}

void cEnemyManager::stopEngineSounds() {
  for (Engine::cSound*& sound : m_engine_sounds) {
    if (sound && g_game_sounds) g_game_sounds->killSound(sound);
    sound = nullptr;
  }
}

void cEnemyManager::clear() {
  stopEngineSounds();
  m_units.clear();
  m_targets.clear();
  m_target_types.clear();
  m_ranks.clear();
  m_index.clear();
  m_targets_stale = true;
  m_places.clear();
  m_places_stale = false;
  m_full_logged = false;
  for (Int& counter : g_shot_counters) counter = 0;
}
