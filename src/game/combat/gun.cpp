/*
 * Builds a gun from its element and runs it step by step: setPosition and setTarget feed it the
 * tower's place and this step's enemy, and update turns it, counts the reload down, fires through
 * the bullets manager when aimed and ready, and moves the muzzle effects. The target is read once
 * per update and then dropped, so the tower must set it again before every step. The muzzle point
 * is recomputed from the angle on each position change and each update.
 */
#include "game/combat/gun.h"

#include <algorithm>
#include <cmath>

#include "common/emitter.h"
#include "common/explodingmanager.h"
#include "common/node.h"
#include "game/combat/bulletsmanager.h"
#include "game/combat/enemybase.h"
#include "game/combat/gunanimated.h"
#include "game/world/gamerandom.h"
#include "math/convert.h"
#include "system/datavalue.h"
#include "system/geometry.h"
#include "xml/xml.h"

namespace {

constexpr Float kPi = 3.14159265358979f;
constexpr Float kFiveDegrees = 0.08726646f;
// The muzzle's distance from the tower's centre, the turn rate (degrees a
// second) and the lead along the target's path (path samples).
constexpr Float kMaxOffset = 1000.0f;
constexpr Float kMaxRotationSpeed = 100000.0f;
constexpr Float kMaxForestalling = 10000.0f;

}  // namespace

cGun::cGun(Engine::iXML* element, const cNode* node) : m_node(node), m_head(std::make_unique<cGunAnimated>(element)) {
  if (!element) return;
  const char* const file = element->getFileName().c_str();
  readInRange(*element, L"position", m_offset, -kMaxOffset, kMaxOffset, file);
  fromString(m_bullet_name, element->getAttribute(L"bullet_name"));
  readInRange(*element, L"rotation_speed", m_rotation_speed, 0.0f, kMaxRotationSpeed, file);
  readInRange(*element, L"forestalling", m_forestalling, 0.0f, kMaxForestalling, file);
  fromString(m_flamethrower, element->getAttribute(L"flamethrower"));
  const String fire_name = wideToUtf8(element->getAttribute(L"fire_name"));
  const String fire_name2 = wideToUtf8(element->getAttribute(L"fire_name2"));
  cExplodingManager* effects = cExplodingManager::instance();
  // Without the effects manager the gun keeps no muzzle effects; its numbers have been read
  // already.
  if (!effects) return;
  // The gun advances its muzzle effect itself; it stays idle until a shot.
  if (!fire_name.empty()) m_muzzle_emitter = effects->createEmitter(fire_name.c_str());
  if (m_muzzle_emitter) {
    cExplodingManager::unregisterEmitter(m_muzzle_emitter.get());
    m_muzzle_emitter->setState(cEmitter::kIdle);
  }
  if (!fire_name2.empty()) m_second_emitter = effects->createEmitter(fire_name2.c_str());
}

cGun::~cGun() = default;

void cGun::setLevel(UInt level, Float attack_speed) {
  m_level = level;
  // The period in seconds between shots: 2 shots a second give 0.5 s.
  m_reload_period = 1.0f / attack_speed;
}

void cGun::setPosition(const Vector2& position) {
  m_world_position = position;
  m_muzzle = muzzlePoint();
  if (m_second_emitter) m_second_emitter->setTranslation(m_muzzle);
}

Vector2 cGun::muzzlePoint() {
  // m_turn is turned to the current angle first, so the offset is rotated by the gun's present
  // heading.
  m_turn.turnTo(m_angle);
  return m_turn.apply(m_world_position, m_offset);
}

void cGun::setTarget(cEnemyBase* enemy) {
  m_target = enemy;
  if (enemy) {
    // Aims at where the enemy will be m_forestalling path samples ahead, not where it stands now.
    m_aim_angle = (enemy->getPositionAhead(m_forestalling) - m_world_position).getAngle();
  } else if (m_muzzle_emitter) {
    m_muzzle_emitter->setState(cEmitter::kIdle);
  }
}

void cGun::setAngles(Float angle) { m_angle = m_aim_angle = angle; }

Float cGun::update(Float dt) {
  // The target is taken and cleared at once, so a gun given no enemy before the next update holds
  // fire.
  cEnemyBase* target = m_target;
  m_target = nullptr;
  m_head->update(dt);
  Bool ready = true;
  if (m_reload_remaining > 0.0f) {
    ready = false;
    // Clamped at 0 so a long step does not bank reload time for later shots.
    m_reload_remaining = std::max(m_reload_remaining - dt, 0.0f);
  }
  // The turn rate is converted from degrees to radians a second (15 becomes about 0.26); the
  // result is true once m_angle is within kFiveDegrees of the aim.
  const Bool aimed = turnAngleTowards(dt, m_aim_angle, kFiveDegrees, m_rotation_speed * kPi / 180.0f, m_angle);
  m_muzzle = muzzlePoint();
  Float power = 0.0f;
  if (aimed && target && ready) {
    // The reload restarts at the full period on each shot; with a period of 0.5 the next shot
    // comes 0.5 s later at the earliest.
    m_reload_remaining = m_reload_period;
    m_head->kick();
    if (m_muzzle_emitter) m_muzzle_emitter->reset();
    // The bullet flies to the same lead point the aim used.
    const Vector2 aim = target->getPositionAhead(m_forestalling);
    const UInt type = static_cast<UInt>(target->getType());
    cGameRandom& random = gameRandom();
    Float factor = 1.0f, time = 0.0f, probability = 0.0f;
    // With no node the defaults (time 0) mean no effect; an effect applies only for a positive
    // time and a roll at or below its probability.
    if (m_node) m_node->getSlow(type, m_level, factor, time, probability);
    if (time > 0.0f && random.randomFloat(0.0f, 1.0f) <= probability) target->applySlow(factor, time);
    // Reset so that the slow's time does not carry into the defence test.
    time = 0.0f;
    if (m_node) m_node->getDefense(type, m_level, factor, time, probability);
    if (time > 0.0f && random.randomFloat(0.0f, 1.0f) <= probability) target->applyDefense(factor, time);
    // The power stays 0 when the bullets manager is missing, though the shot has already restarted
    // the reload and kicked the head.
    if (cBulletsManager* bullets = cBulletsManager::instance())
      power = bullets->createForTower(m_bullet_name, m_muzzle, aim, m_node, m_level, target->getId());
  }
  if (m_muzzle_emitter) {
    // A flame follows the muzzle and sprays where the gun points; another
    // muzzle effect shows at the muzzle, turned with the gun.
    if (m_flamethrower) {
      m_muzzle_emitter->setPosition(&m_muzzle);
      m_muzzle_emitter->setDirection(m_angle);
    } else {
      m_muzzle_emitter->setTranslation(m_muzzle);
      m_muzzle_emitter->setAngle(m_angle);
    }
    m_muzzle_emitter->update(dt);
  }
  // The second effect sits at the muzzle too and turns with the gun.
  if (m_second_emitter) {
    m_second_emitter->setTranslation(m_muzzle);
    m_second_emitter->setAngle(m_angle);
  }
  return power;
}

void cGun::draw(Int layer) {
  // Layer 0 draws the head at the gun's place rather than at the muzzle; any other layer draws
  // both effects.
  if (layer == 0) {
    m_head->draw(m_world_position, m_angle, 1.0f);
    return;
  }
  if (m_muzzle_emitter) m_muzzle_emitter->draw(-1);
  if (m_second_emitter) m_second_emitter->draw(-1);
}
