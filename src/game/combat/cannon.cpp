/*
 * Reads a cannon's element into clamped settings, then drives it step by step. setTarget records
 * the step's tower and the angle to it. update turns the turret toward that angle, ticks the
 * reload, and ticks the hold once the turret is aimed and reloaded. When all of that allows, it
 * fires a scattered enemy bullet. update clears the target each time, so setTarget must come
 * before update in every step.
 */
#include "game/combat/cannon.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "game/combat/bulletsmanager.h"
#include "game/combat/towerbase.h"
#include "game/world/gamerandom.h"
#include "math/convert.h"
#include "math/mathutil.h"
#include "system/datavalue.h"
#include "system/geometry.h"
#include "system/gfxsprite.h"
#include "xml/xml.h"

namespace {

constexpr Float kPi = 3.14159265358979f;
constexpr Float kOneDegree = 0.017453292f;
constexpr Float kScatter = 10.0f;
// Shots a second, the reach and turn rate (degrees a second) a cannon may
// have, and how far from its unit's centre it may sit.
constexpr Float kMinAttackSpeed = 0.01f;
constexpr Float kMaxAttackSpeed = 100.0f;
constexpr Float kMaxRadius = 10000.0f;
constexpr Float kMaxRotationSpeed = 100000.0f;
constexpr Float kMaxOffset = 1000.0f;

// The same two floats, zeros' signs and NaNs' patterns included.
Bool sameBits(const Vector2& a, const Vector2& b) {
  static_assert(sizeof(Vector2) == sizeof(std::uint64_t), "two floats");
  std::uint64_t x, y;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x == y;
}

}  // namespace

cCannon::cCannon(Engine::iXML* element) {
  Float attack_speed = 1.0f;
  Float rotation_speed = 10.0f;
  if (element) {
    const char* const file = element->getFileName().c_str();
    readInRange(*element, L"position", m_offset, -kMaxOffset, kMaxOffset, file);
    fromString(m_bullet_name, element->getAttribute(L"bullet_name"));
    readInRange(*element, L"attack_speed", attack_speed, kMinAttackSpeed, kMaxAttackSpeed, file);
    readInRange(*element, L"attack_radius", m_attack_radius, 0.0f, kMaxRadius, file);
    readInRange(*element, L"rotation_speed", rotation_speed, 0.0f, kMaxRotationSpeed, file);
  }
  // Degrees a second become radians a second: the default 10 gives about 0.1745.
  m_turn_limit = rotation_speed * kPi / 180.0f;
  // The range check keeps attack_speed at 0.01 or more, so the period is at most 100 s; 2 shots a
  // second give 0.5 s.
  m_shot_period = 1.0f / attack_speed;
  m_sprite = std::make_unique<gfxSprite>(element);
  m_cooldown.setPeriod(m_shot_period);
}

cCannon::~cCannon() = default;

void cCannon::setTarget(cTowerBase* tower) {
  if (!m_may_shoot) return;
  const UInt id = tower ? tower->getId() : 0;
  // Only a different tower restarts the hold, so the unit stops its full time for each new tower,
  // while the same tower lets the running hold go on.
  if (tower && id != m_target_id) m_hold.restart();
  m_target = tower;
  m_target_id = id;
  if (!tower) return;
  const Vector2 to = tower->getPosition() - m_world_position;
  // While the unit stands still the vector repeats to the bit, so the stored angle is reused
  // without another atan2.
  if (!m_aimed || !sameBits(to, m_aimed_along)) {
    m_aimed_along = to;
    m_aimed_angle = mathAtan2(to.y, to.x);
    m_aimed = true;
  }
  // This overrides the heading that place set as the rest angle, so the turret turns toward the
  // tower instead.
  m_resting_angle = m_aimed_angle;
}

Bool cCannon::update(Float dt) {
  cTowerBase* target = m_target;
  // The target lasts for this step only; without a fresh setTarget, the next step has none.
  m_target = nullptr;
  // Turning comes before the may-shoot check, so a cannon that never shoots still turns back to
  // the heading.
  const Bool aimed = turnAngleTowards(dt, m_resting_angle, kOneDegree, m_turn_limit, m_angle);
  if (!m_may_shoot) return false;
  m_cooldown.tick(dt);
  if (!aimed || m_cooldown.getRemaining() > 0.0f) return false;
  // Kept so the unit can read it through isFreeToMove and stand still while the hold runs.
  m_free_to_move = m_hold.tick(dt);
  if (!target || !m_free_to_move) return false;
  m_cooldown.restart();
  cGameRandom& random = gameRandom();
  // Each offset lies between -10 and 10: a draw of 5 gives 10 - 5 = 5.
  const Float dx = kScatter - random.randomFloat(0.0f, 2.0f * kScatter);
  const Float dy = kScatter - random.randomFloat(0.0f, 2.0f * kScatter);
  const Vector2 aim = target->getPosition() + Vector2(dx, dy);
  if (cBulletsManager* bullets = cBulletsManager::instance())
    bullets->createForEnemy(m_bullet_name, m_world_position, aim, m_factors.m_hit_power);
  return true;
}

void cCannon::applyFactors(const EnemyFactors& factors) {
  m_factors = factors;
  // This multiplies the current period, so a factor of 0.5 turns 1 s into 0.5 s, and a second call
  // halves it again.
  m_shot_period *= factors.m_speed_attack;
  m_cooldown.setPeriod(m_shot_period);
}

void cCannon::setColour(UInt colour) { m_sprite->setColor(colour); }

void cCannon::draw() { m_sprite->drawTransformed(m_world_position.x, m_world_position.y, m_angle, 1.0f, 0.0f); }
