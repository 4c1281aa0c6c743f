/*
 * Builds an enemy unit from its element in two stages. The constructor reads kind and path
 * deviation and draws the unit's offset; load reads the rest and makes the body sprite, cannons,
 * animated parts and smokes. update then moves the unit along its path, unless a cannon holds it.
 * Each step it also lays track marks, turns its heading and applies burning. It returns a status
 * for the manager. hit lowers health through the defence factor, and die runs once when health
 * first reaches 0, spawning wreck, effects, sounds and money.
 */
#include "game/combat/enemybase.h"

#include <cmath>

#include "common/dissolvingmanager.h"
#include "common/emitter.h"
#include "common/explodingmanager.h"
#include "common/gamesoundmanager.h"
#include "common/gamestate.h"
#include "game/combat/aircraft.h"
#include "game/combat/animparts.h"
#include "game/combat/cannon.h"
#include "game/combat/enemymanager.h"
#include "game/combat/smoke.h"
#include "game/combat/towersmanager.h"
#include "game/combat/troopcarrier.h"
#include "game/world/enemykind.h"
#include "game/world/gamerandom.h"
#include "game/world/path.h"
#include "log/log.h"
#include "math/convert.h"
#include "math/mathutil.h"
#include "math/random.h"
#include "system/datavalue.h"
#include "system/floatingtext.h"
#include "system/gfxanimation2.h"
#include "xml/xml.h"

namespace {

// Indexes into kEffects; the two tank types also play a firing sound.
constexpr Int kTypeSoldier = 0;
constexpr Int kTypeTankLight = 3;
constexpr Int kTypeTankHeavy = 4;
// Burn damage a second: at dt 0.02 a burning unit loses 0.01 health a step, before defence.
constexpr Float kBurnPerSecond = 0.5f;
constexpr Float kEffectScatter = 5.0f;

struct TypeEffects {
  const char* hit;
  const char* death;
  const char* sounds[2];
};

// One row per unit type, in type order: a hit effect, a death parts effect and up to two death
// sounds.
const TypeEffects kEffects[] = {
    {"hit_soldier", "parts_soldier", {"explode_unit_soldier", "explode_unit_soldier_bonus"}},
    {"hit_ground", "parts_truck", {"explode_unit_ground", "explode_unit_truck_bonus"}},
    {"hit_ground", "parts_car", {"explode_unit_ground", nullptr}},
    {"hit_ground", "parts_tank_light", {"explode_unit_ground", nullptr}},
    {"hit_ground", "parts_tank_heavy", {"explode_unit_ground", nullptr}},
    {"hit_ground", "parts_troopcarrier", {"explode_unit_ground", nullptr}},
    {"hit_air", "parts_fighter", {"explode_unit_air", nullptr}},
    {"hit_air", "parts_airship", {"explode_unit_air", nullptr}},
    {"hit_air", "parts_bomber", {"explode_unit_air", nullptr}},
};

// Wraps any type into the nine rows: type 10 reads row 1, and -1, as unsigned, reads row 3.
const TypeEffects& effectsOf(Int type) { return kEffects[static_cast<UInt>(type) % 9]; }

// A null name, such as a missing bonus sound, plays nothing.
void playSound(const char* name) {
  if (g_game_sounds && name) g_game_sounds->play(name);
}

const char* const kFile = "game/enemies.xml";

// A number outside its range keeps the default and is logged.
template <typename T>
void readAttribute(Engine::iXML& element, const wchar_t* name, T& value, T low, T high) {
  readInRange(element, name, value, low, high, kFile);
}

}  // namespace

cEnemyBase::cEnemyBase(Engine::iXML* element, Int type)
    : m_type(type), m_troop_carrier(nullptr, 0), m_element(element) {
  Float deviation = 10.0f;
  if (element) {
    // The kind is limited to the range 0 to kKindAircraft.
    readAttribute(*element, L"kind", m_kind, 0u, static_cast<UInt>(kKindAircraft));
    readAttribute(*element, L"path_deviation", deviation, 0.0f, 100.0f);
  }
  cGameRandom& random = gameRandom();
  // Each axis gets an offset in [-deviation, deviation], drawn from the gameplay stream, so units
  // of one type walk apart.
  m_deviation.x = deviation - random.randomFloat(0.0f, 2.0f * deviation);
  m_deviation.y = deviation - random.randomFloat(0.0f, 2.0f * deviation);
}

cEnemyBase::~cEnemyBase() = default;

Bool cEnemyBase::load(UInt colour) {
  if (!m_element) return false;
  Engine::iXML& element = *m_element;
  readAttribute(element, L"money", m_money, 0u, 100000u);
  readAttribute(element, L"speed", m_speed, kMinSpeed, kMaxSpeed);
  readAttribute(element, L"health", m_health, 0.01f, 1000000.0f);
  // The full health is kept for the health percent and for scaling by wave factors.
  m_max_health = m_health;
  Float stop_time = 0.0f;
  // The stop time becomes the hold of each of the unit's cannons.
  readAttribute(element, L"time_stop_before_shoot", stop_time, 0.0f, 60.0f);
  readInRange(element, L"health_delta", m_health_bar_offset, -1000.0f, 1000.0f, kFile);
  readAttribute(element, L"track_delta", m_track_delta, 0.0f, 1000.0f);
  m_track_name = wideToUtf8(element.getAttribute(L"track_name"));
  m_wreck_name = wideToUtf8(element.getAttribute(L"wreck_name"));

  m_base = std::make_unique<gfxAnimation2>(m_element, "base");
  m_base->setColor(colour);
  m_base->setPlaying(true);
  m_base_steps = m_base->getFrameCount() > 1;
  // The default radius is half the mean of width and height: 40 by 60 gives 25.
  m_radius = (static_cast<Float>(m_base->getWidth()) + static_cast<Float>(m_base->getHeight())) * 0.5f * 0.5f;
  readAttribute(element, L"self_radius", m_radius, 0.0f, 1000.0f);

  UInt shoot_period = 1;
  readAttribute(element, L"shoot_period", shoot_period, 1u, 1000u);
  // The counter is shared by every unit of this type. With a shoot period of 3, only units whose
  // counter value is 0, 3, 6 and so on get cannons that shoot.
  Int& counter = cEnemyManager::shotCounter(static_cast<UInt>(m_type));
  const Bool may_shoot = static_cast<UInt>(counter) % shoot_period == 0;
  ++counter;

  m_aircraft.load(m_element);
  m_troop_carrier.load(m_element, colour);
  Engine::iXML* list = nullptr;
  // Children that cannot be read are skipped; the unit still loads.
  if (element.getChild("cannons", list) && list) {
    for (UInt i = 0; i < list->getChildCount(); ++i) {
      Engine::iXML* child = nullptr;
      if (!list->getChildAt(i, child, nullptr) || !child) continue;
      auto cannon = std::make_unique<cCannon>(child);
      cannon->setColour(colour);
      cannon->setMayShoot(may_shoot);
      cannon->setHoldTime(stop_time);
      m_cannons.push_back(std::move(cannon));
    }
  }
  if (element.getChild("animations", list) && list) {
    for (UInt i = 0; i < list->getChildCount(); ++i) {
      Engine::iXML* child = nullptr;
      if (!list->getChildAt(i, child, nullptr) || !child) continue;
      auto part = std::make_unique<cAnimParts>(child);
      part->setColour(colour);
      m_anim_parts.push_back(std::move(part));
    }
  }
  if (element.getChild("smokes", list) && list) {
    for (UInt i = 0; i < list->getChildCount(); ++i) {
      Engine::iXML* child = nullptr;
      if (list->getChildAt(i, child, nullptr) && child) m_smokes.push_back(std::make_unique<cSmoke>(child));
    }
  }
  // Units that carry parts turn their heading gradually in update, so attached parts do not jump.
  m_carries = !m_cannons.empty() || !m_anim_parts.empty() || !m_smokes.empty();
  return true;
}

void cEnemyBase::startOnPath(cPath* path, Int path_id, Float distance) {
  m_distance = distance;
  // Starting the track distance here means no mark is laid until the unit has moved track_delta.
  m_last_track_distance = distance;
  m_path = path;
  m_path_id = path_id;
  if (!path) return;
  path->pointAt(0.0f, m_last_position);
  m_position = m_last_position;
  // A zero step places the unit at its distance plus deviation without moving it. It also sets the
  // heading from the path's start toward that place.
  update(0.0f);
}

Bool cEnemyBase::deathEffectsAlive() const {
  for (const auto& emitter : m_death_emitters)
    if (emitter->isAlive()) return true;
  return false;
}

Int cEnemyBase::update(Float dt) {
  if (!m_path) {
    Engine::logMessage("(EE) Incorrect enemy (type %d) path!", m_type);
    return kNoPath;
  }
  // The slow and defence timers and the troop carrier keep running even after death.
  m_slow.tick(dt);
  m_defense.tick(dt);
  m_troop_carrier.update(dt);
  // While a death effect still plays, the unit stays alive so the effect keeps drawing. Once
  // destroyed, it finishes only when the carrier has no troops left.
  if (!m_death_emitters.empty() && deathEffectsAlive()) return kAlive;
  if (isDestroyed()) return m_troop_carrier.getCount() == 0 ? kFinished : kAlive;

  if (updateCannons(dt)) {
    // The distance grows by speed times slow: speed 40, slow 0.5 and dt 0.1 add 2.
    m_distance += dt * m_speed * getSlowFactor();
    Vector2 point;
    // No point at the new distance means the unit passed the path's end. A life is lost, but lives
    // never go below 0.
    if (!m_path->pointAt(m_distance, point)) {
      playSound("lost_life");
      if (g_game_state && g_game_state->m_lives > 0) --g_game_state->m_lives;
      return kGotThrough;
    }
    m_position = point + m_deviation;
    m_aircraft.update(dt);
    if (m_base_steps) m_base->update(dt);
  }

  // A mark is laid each time the distance has changed by more than track_delta; with no track
  // name, none is laid.
  if (std::fabs(m_last_track_distance - m_distance) > m_track_delta && !m_track_name.empty()) {
    m_last_track_distance = m_distance;
    if (cEnemyManager* enemies = cEnemyManager::instance())
      if (cDissolvingManager* marks = enemies->getMarks()) marks->add(m_position, m_heading.angle, m_track_name);
  }
  // The heading changes only when the position moved, so a unit held by its cannon keeps facing
  // the same way.
  if (m_position.x != m_last_position.x || m_position.y != m_last_position.y) {
    const Vector2 step = m_position - m_last_position;
    const Float heading = mathAtan2(step.y, step.x);
    if (m_carries)
      m_heading.turnTo(heading);
    else
      m_heading.angle = heading;
    m_last_position = m_position;
  }
  placeParts();
  for (auto& part : m_anim_parts) part->update(dt);
  // Burning never stops here; it hurts every step until the unit dies.
  if (m_burning) hit(dt * kBurnPerSecond, kHitBurn);
  return m_health <= 0.0f ? kFinished : kAlive;
}

// Each cannon aims with the heading of the step before; the unit moves only
// when no cannon holds it.
Bool cEnemyBase::updateCannons(Float dt) {
  // A unit without cannons always moves.
  if (m_cannons.empty()) return true;
  Bool may_move = true;
  cTowersManager* towers = cTowersManager::instance();
  for (auto& cannon : m_cannons) {
    // Placing comes first: setTarget measures from the cannon's world position and overrides the
    // rest angle that place sets.
    cannon->place(m_position, m_heading);
    // A cannon that never shoots takes no target: no search for it.
    if (cannon->mayShoot())
      cannon->setTarget(towers ? towers->findTowerInRange(cannon->getWorldPosition(), cannon->getAttackRadius(),
                                                          cannon->getTowerSearch())
                               : nullptr);
    if (cannon->update(dt) && (m_type == kTypeTankLight || m_type == kTypeTankHeavy)) playSound("fire_unit_tank_hit");
    // A single cannon still holding its shot keeps the whole unit standing.
    if (!cannon->isFreeToMove()) may_move = false;
  }
  return may_move;
}

void cEnemyBase::placeParts() {
  for (auto& part : m_anim_parts) part->place(m_position, m_heading);
  for (auto& smoke : m_smokes) smoke->follow(m_position, m_heading);
}

// Prefetch hints only; they change no result.
void cEnemyBase::prefetchParts() const {
  if (m_path) {
    // The two samples of the next step lie a sample or two ahead.
    const std::vector<Vector2>& samples = m_path->getSamples();
    // The distance counts path samples, so 4.6 plus 1 truncates to sample 5.
    const Float index = m_distance + 1.0f;
    if (index >= 0.0f && index < static_cast<Float>(samples.size()))
      __builtin_prefetch(samples.data() + static_cast<std::size_t>(index));
  }
  // The body's table pointer and its frame counters, which follow the
  // sprite's fields.
  if (const char* base = reinterpret_cast<const char*>(m_base.get())) {
    __builtin_prefetch(base);
    __builtin_prefetch(base + sizeof(gfxSprite));
  }
  for (const auto& cannon : m_cannons) {
    const char* at = reinterpret_cast<const char*>(cannon.get());
    __builtin_prefetch(at);
    __builtin_prefetch(at + 64);
  }
  for (const auto& part : m_anim_parts) __builtin_prefetch(part.get());
  for (const auto& smoke : m_smokes) __builtin_prefetch(smoke.get());
}

Vector2 cEnemyBase::getPositionAhead(Float distance) const {
  Vector2 point;
  // A distance of 0, or a point past the path, gives the current position.
  if (distance != 0.0f && m_path && m_path->pointAt(m_distance + distance, point)) return point;
  return m_position;
}

Int cEnemyBase::getHealthPercent() const {
  if (m_max_health <= 0.0f) return 0;
  // Rounding up shows any health left as at least 1%: 0.5 of 100 shows 1.
  return saturateToInt(std::ceil(100.0f * m_health / m_max_health));
}

void cEnemyBase::applySlow(Float factor, Float duration) {
  // A running slow is replaced only by an equal or smaller factor, which moves the unit slower; an
  // equal one refreshes the duration.
  if (m_slow.getRemaining() <= 0.0f || factor <= m_slow_factor) {
    m_slow_factor = factor;
    m_slow.setPeriod(duration);
    m_slow.restart();
  }
}

void cEnemyBase::applyDefense(Float factor, Float duration) {
  // A running defence is replaced only by a strictly smaller factor, which raises the damage
  // taken; an equal one does not refresh it.
  if (m_defense.getRemaining() <= 0.0f || factor < m_defense_factor) {
    m_defense_factor = factor;
    m_defense.setPeriod(duration);
    m_defense.restart();
  }
}

void cEnemyBase::hit(Float damage, Int mode) {
  // A dead unit ignores further hits, so die runs once.
  if (m_health <= 0.0f) return;
  // The effect point comes from the general random stream, not the gameplay one, since it only
  // places effects.
  const Vector2 effect_point = m_position + Vector2(kEffectScatter - randomFloat(0.0f, 2.0f * kEffectScatter),
                                                    kEffectScatter - randomFloat(0.0f, 2.0f * kEffectScatter));
  cExplodingManager* effects = cExplodingManager::instance();
  if (mode == kHitPlain && effects) effects->spawnEffect(effectsOf(m_type).hit, &effect_point);
  // A defence factor of 0 or less would divide by zero or heal: it counts as 1.
  Float divisor = getDefenseFactor();
  if (divisor <= 0.0f) divisor = 1.0f;
  // Damage is divided by the defence factor: 10 damage at factor 0.5 takes 20 health.
  m_health -= damage / divisor;
  if (mode == kHitSetsOnFire) {
    m_burning = true;
    // A new fire emitter is made only when there is none or the old one has ended.
    if ((!m_fire || !m_fire->isAlive()) && effects) m_fire = effects->createEmitter("enemy_in_fire", &m_position);
  }
  if (m_health <= 0.0f) die(effect_point);
}

void cEnemyBase::die(const Vector2& effect_point) {
  if (g_game_state) ++g_game_state->m_enemies_killed;
  cEnemyManager* enemies = cEnemyManager::instance();
  cDissolvingManager* marks = enemies ? enemies->getMarks() : nullptr;
  if (marks) marks->add(m_position, m_heading.angle, m_wreck_name);
  // The carrier learns where on which path the unit died.
  m_troop_carrier.markDestroyed(m_path_id, m_distance);
  const TypeEffects& names = effectsOf(m_type);
  // The choice of death effect is drawn from the gameplay stream whatever
  // happens to the effect, so the fight does not depend on the frame rate.
  const char* emitter_name = "exploding_soldier";
  if (m_type != kTypeSoldier)
    emitter_name = gameRandom().randomInt(0, 2) == 0 ? "exploding_technics_1" : "exploding_technics_2";
  if (cExplodingManager* effects = cExplodingManager::instance()) {
    effects->spawnEffect(names.death, &effect_point);
    if (auto emitter = effects->createEmitter(emitter_name, &effect_point))
      m_death_emitters.push_back(std::move(emitter));
  }
  // Both death sounds of the type play; a missing bonus sound is skipped.
  for (const char* sound : names.sounds) playSound(sound);
  // The unit's money is added to the player and shown as floating text at the unit.
  if (g_game_state) g_game_state->addMoney(static_cast<Int>(m_money));
  if (enemies)
    if (cFloatingText* floating = enemies->getFloatingText())
      floating->addNumber(static_cast<Int>(m_money), m_position);
}

UInt cEnemyBase::getRemainingPath() const {
  if (!m_path) return 0;
  // Samples left before the end, as an integer; 0 once the distance passes the end.
  const Float remaining = static_cast<Float>(m_path->getSampleCount()) - m_distance;
  return remaining > 0.0f ? static_cast<UInt>(saturateToInt(remaining)) : 0;
}

void cEnemyBase::applyWaveFactors(const EnemyFactors& factors) {
  m_speed *= factors.m_speed_move;
  // Health and full health both scale, so a fresh unit starts full; this must follow load, which
  // reads the base health.
  m_health = m_max_health = m_health * factors.m_health;
  const Int scaled = saturateToInt(static_cast<Float>(m_money) * factors.m_health + 0.5f);
  // Money can only rise: money 10 at a health factor of 0.5 stays 10.
  if (static_cast<LongLong>(scaled) > static_cast<LongLong>(m_money)) m_money = static_cast<UInt>(scaled);
  m_troop_carrier.setFactors(factors);
  for (auto& cannon : m_cannons) cannon->applyFactors(factors);
}

void cEnemyBase::draw() {
  // A destroyed unit draws only its carrier's troops, but its fire and death effects still draw.
  if (isDestroyed()) {
    m_troop_carrier.draw(m_position, m_heading.angle);
  } else {
    m_aircraft.draw(m_position.x, m_position.y, m_heading.angle);
    m_base->drawTransformed(m_position.x, m_position.y, m_heading.angle, 1.0f, 0.0f);
    for (auto& cannon : m_cannons) cannon->draw();
    for (auto& part : m_anim_parts) part->draw();
  }
  if (m_fire) {
    m_fire->setTranslation(m_position);
    m_fire->draw(-1);
  }
  for (auto& emitter : m_death_emitters) emitter->draw(-1);
}
