#pragma once
// A shot in flight: it flies in a straight line from the muzzle toward a
// fixed aim point at its own speed, spinning and growing toward mid-flight
// and back (an arc), and on arrival the bullets manager spreads its damage
// around the aim point. Tower bullets hit enemies, enemy bullets towers.
//
// A definition is one child of "game/bullets.xml", its tag the bullet's
// name: range (blast radius), power and speed per level; child "sound"
// (name, name_fast, sound_at_end), child "bullet" (the sprite, with
// scale_min, scale_max and rotate_speed); cBulletDefinition reads it once and
// bullets are made from that.
#include <optional>

#include "core/types.h"
#include "math/vector2.h"
#include "system/geometry.h"
#include "system/gfxsprite.h"

class cBulletDefinition;
class cNode;

class cBulletBase {
 public:
  // An enemy's bullet (level 0, power times the factor).
  cBulletBase(const cBulletDefinition& definition, const Vector2& from, const Vector2& aim, Float power_factor);
  // A tower's bullet at the tower's level, hurting enemies by the node's
  // coefficients.
  cBulletBase(const cBulletDefinition& definition, const Vector2& from, const Vector2& aim, UInt level,
              const cNode* node);
  virtual ~cBulletBase();
  cBulletBase(const cBulletBase&) = delete;
  cBulletBase& operator=(const cBulletBase&) = delete;

  // The enemy aimed at, by its id (0: none).
  virtual void setTarget(UInt enemy_id) { m_target_id = enemy_id; }
  virtual void draw();
  // One step of flight; true when the bullet is finished.
  virtual Bool update(Float dt);
  // Arrived and its damage not yet dealt.
  virtual Bool isExploding() const { return !m_done && m_remaining <= 0.0f; }
  virtual void setDone(Bool done) { m_done = done; }
  virtual Bool setsOnFire() const { return false; }

  Bool isFiredByEnemy() const { return m_fired_by_enemy; }
  UInt getTargetId() const { return m_target_id; }
  const cNode* getNode() const { return m_node; }
  const Vector2& getPosition() const { return m_position; }
  const Vector2& getAim() const { return m_aim; }
  Float getDirection() const { return m_direction.angle; }
  Float getRotation() const { return m_rotation; }
  Float getRemaining() const { return m_remaining; }
  Float getScale() const { return m_scale; }
  Float getBlastRadius() const { return m_blast_radius; }
  Float getPower() const { return m_power; }
  Float getSpeed() const { return m_speed; }

 protected:
  void load(const cBulletDefinition& definition, UInt level);

  Vector2 m_position;
  Vector2 m_aim;
  Bool m_fired_by_enemy;
  // The flight never turns: its cosine and sine are found once.
  Turn m_direction{0.0f};
  Float m_rotation = 0.0f;
  Float m_rotate_speed = 0.0f;
  Float m_remaining = 0.0f;
  Float m_total = 0.0f;
  Float m_travelled = 0.0f;
  UInt m_target_id = 0;
  const cNode* m_node = nullptr;
  Bool m_done = false;
  Float m_scale = 1.0f;
  Float m_scale_min = 1.0f;
  Float m_scale_span = 0.0f;
  Float m_blast_radius = 0.0f;
  Float m_power = 0.0f;
  Float m_speed = 0.0f;
  std::optional<gfxSprite> m_sprite;
  Bool m_sound_at_end = false;
  // Kept only for a sound played on arrival.
  String m_sound_name;
};
