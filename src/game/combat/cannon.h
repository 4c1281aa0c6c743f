#pragma once
// A gun on an enemy unit that shoots at towers: it follows the nearest tower
// in its range, turns to it, and once aimed and reloaded holds its unit for
// the unit's stop time, then fires and lets it walk on. A cannon whose unit
// may not shoot (the type's shoot period) never takes a target.
//
// Attributes of its element (a child of "cannons"): position (offset on the
// unit), bullet_name, attack_speed (shots a second, 1), attack_radius (1),
// rotation_speed (10); the element is also the turret's sprite.
#include <memory>

#include "core/types.h"
#include "game/combat/chaineddiscs.h"
#include "game/world/enemyfactors.h"
#include "math/vector2.h"
#include "system/countdown.h"
#include "system/geometry.h"

namespace Engine {
class iXML;
}
class gfxSprite;
class cTowerBase;

class cCannon {
 public:
  explicit cCannon(Engine::iXML* element);
  virtual ~cCannon();
  cCannon(const cCannon&) = delete;
  cCannon& operator=(const cCannon&) = delete;

  // The cannon rides at the unit's position plus its offset turned by the
  // heading, and turns back to the heading while it has no target.
  void place(const Vector2& unit_position, const Turn& heading) {
    m_world_position = heading.apply(unit_position, m_offset);
    m_resting_angle = heading.angle;
  }
  // The tower to shoot at in this step (null: none in range). A tower other
  // than the last one restarts the hold.
  void setTarget(cTowerBase* tower);
  // True when it fired in this step.
  Bool update(Float dt);
  // The running reload keeps its remaining time.
  void applyFactors(const EnemyFactors& factors);
  void setColour(UInt colour);
  void setMayShoot(Bool may_shoot) { m_may_shoot = may_shoot; }
  Bool mayShoot() const { return m_may_shoot; }
  void setHoldTime(Float seconds) { m_hold.setPeriod(seconds); }
  Bool isFreeToMove() const { return m_free_to_move; }
  const Vector2& getWorldPosition() const { return m_world_position; }
  Float getAttackRadius() const { return m_attack_radius; }
  Float getShotPeriod() const { return m_shot_period; }
  Float getAngle() const { return m_angle; }
  // What its last search for a tower leaves for the next.
  cChainedDiscs::Memo& getTowerSearch() { return m_tower_search; }
  void draw();

 private:
  // What every step reads comes first.
  Vector2 m_offset;
  Vector2 m_world_position;
  Float m_angle = 0.0f;
  Float m_resting_angle = 0.0f;
  // The turn rate, read in degrees a second, as the radians the turning
  // loop takes, found once.
  Float m_turn_limit = 0.0f;
  Float m_attack_radius = 1.0f;
  // The vector to the tower last aimed at and its angle: while the unit
  // holds still for its shot, the next step's vector is the same to the bit.
  Vector2 m_aimed_along;
  Float m_aimed_angle = 0.0f;
  Bool m_aimed = false;
  // The tower of this step only; the id tells a new target from the last.
  cTowerBase* m_target = nullptr;
  UInt m_target_id = 0;
  Bool m_may_shoot = true;
  Bool m_free_to_move = true;
  cCountDown m_cooldown;
  cCountDown m_hold;
  cChainedDiscs::Memo m_tower_search;
  Float m_shot_period = 1.0f;
  EnemyFactors m_factors;
  std::unique_ptr<gfxSprite> m_sprite;
  String m_bullet_name;
};
