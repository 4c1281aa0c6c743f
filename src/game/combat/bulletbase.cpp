/*
 * Sets a bullet up from its definition at one level and flies it straight toward its aim, cutting
 * the distance left on each step. It arrives when that distance reaches zero. Its sound plays
 * either when fired or once on arrival, and its sprite's scale follows a sine curve over the
 * flight.
 */
#include "game/combat/bulletbase.h"

#include <algorithm>
#include <cmath>

#include "common/gamesoundmanager.h"
#include "common/gamestate.h"
#include "game/combat/bulletdefinition.h"
#include "math/random.h"

namespace {

constexpr Float kPi = 3.14159265358979f;

void playSound(const String& name) {
  if (g_game_sounds && !name.empty()) g_game_sounds->play(name.c_str());
}

}  // namespace

cBulletBase::cBulletBase(const cBulletDefinition& definition, const Vector2& from, const Vector2& aim,
                         Float power_factor)
    : m_position(from), m_aim(aim), m_fired_by_enemy(true) {
  load(definition, 0);
  // Applied after load has set the level-0 power; for example power 40 with factor 1.5 gives 60.
  m_power *= power_factor;
}

cBulletBase::cBulletBase(const cBulletDefinition& definition, const Vector2& from, const Vector2& aim, UInt level,
                         const cNode* node)
    : m_position(from), m_aim(aim), m_fired_by_enemy(false), m_node(node) {
  load(definition, level);
}

cBulletBase::~cBulletBase() = default;

void cBulletBase::load(const cBulletDefinition& definition, UInt level) {
  // The heading, the total length and the remaining distance all come from the muzzle-to-aim
  // vector; from (0,0) to (30,40) this gives 50.
  const Vector2 flight = m_aim - m_position;
  m_direction = Turn(flight.getAngle());
  m_rotation = m_direction.angle;
  m_remaining = m_total = flight.getLength();
  m_blast_radius = definition.getBlastRadius(level);
  m_power = definition.getPower(level);
  m_speed = definition.getSpeed(level);

  if (definition.hasSound()) {
    // The battle's speed when the bullet is fired picks its sound.
    const String& sound = definition.getSoundName(g_game_state && g_game_state->m_speed_up);
    m_sound_at_end = definition.isSoundAtEnd();
    if (m_sound_at_end)
      m_sound_name = sound;
    else
      playSound(sound);
  }
  if (const gfxSprite* sprite = definition.getSprite()) {
    m_sprite.emplace(*sprite);
    m_scale_min = definition.getScaleMin();
    m_rotate_speed = definition.getRotateSpeed();
    // The spin's start is a look only: it comes from the engine's stream.
    if (m_rotate_speed > 0.0f) m_rotation = randomFloat(-kPi, kPi);
    // A span of 0, with scale_max equal to scale_min, leaves m_scale at 1 for the whole flight.
    m_scale_span = definition.getScaleMax() - m_scale_min;
  }
}

Bool cBulletBase::update(Float dt) {
  // A bullet without speed would never arrive: it arrives in its first step.
  const Float step = m_speed > 0.0f ? m_speed * dt : std::max(m_remaining, 0.0f);
  m_position = m_position + Vector2(m_direction.c, m_direction.s).scaledBy(step);
  m_rotation += dt * m_rotate_speed;
  const Float moved = step;
  m_remaining -= moved;
  // The scale rises from scale_min at launch to scale_min plus the span halfway, then falls back.
  // With min 1, max 2 and halfway flown, sin(pi/2)*1+1 gives 2. The distance used is the one flown
  // before this step.
  if (m_remaining > 0.0f && m_scale_span > 0.0f) {
    m_scale = std::sin(m_travelled / m_total * kPi) * m_scale_span + m_scale_min;
    m_travelled += moved;
  }
  if (m_remaining <= 0.0f && m_sound_at_end) {
    // Cleared first, so the arrival sound plays once however often update runs afterwards.
    m_sound_at_end = false;
    playSound(m_sound_name);
  }
  return m_remaining <= 0.0f;
}

void cBulletBase::draw() {
  if (m_sprite) m_sprite->drawTransformed(m_position.x, m_position.y, m_rotation, m_scale, 0.0f);
}
