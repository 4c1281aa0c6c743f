#pragma once
// One gun of a tower: it turns toward the enemy its tower gave it, leads
// the shot along the enemy's path, and fires whenever it is aimed (within 5
// degrees) and reloaded, putting the tower's slow and defence effects on
// the target at that moment. Its angle and reload carry over from one
// target to the next.
//
// Element (a child of "guns"): position (muzzle offset in the gun's frame),
// bullet_name, rotation_speed (15, degrees), forestalling (lead in path
// samples), flamethrower ("0"/"1": the muzzle effect follows the muzzle and
// turns with the gun), fire_name (muzzle effect, restarted at every shot),
// fire_name2 (always running), and the head's attributes.
#include <memory>

#include "core/types.h"
#include "math/vector2.h"
#include "system/geometry.h"

namespace Engine {
class iXML;
}
class cEmitter;
class cEnemyBase;
class cGunAnimated;
class cNode;

class cGun {
 public:
  cGun(Engine::iXML* element, const cNode* node);
  virtual ~cGun();
  cGun(const cGun&) = delete;
  cGun& operator=(const cGun&) = delete;

  // The tower's sublevel and its attack speed (shots a second).
  void setLevel(UInt level, Float attack_speed);
  void setPosition(const Vector2& position);
  // The enemy of this step (null: none); the aim is computed again.
  void setTarget(cEnemyBase* enemy);
  // The power of the bullet fired in this step, 0 when none.
  Float update(Float dt);
  // Layer 0 the head, 1 the effects.
  void draw(Int layer);
  Float getAngle() const { return m_angle; }
  Float getAimAngle() const { return m_aim_angle; }
  // Both angles (a replacing tower takes over its predecessor's aim).
  void setAngles(Float angle);
  Float getReloadPeriod() const { return m_reload_period; }
  Float getReloadRemaining() const { return m_reload_remaining; }
  const Vector2& getMuzzle() const { return m_muzzle; }
  const cGunAnimated& getHead() const { return *m_head; }
  const cEmitter* getSecondEffect() const { return m_second_emitter.get(); }

 private:
  // The muzzle in the world: the offset turned by the gun's angle.
  Vector2 muzzlePoint();

  const cNode* m_node;
  UInt m_level = 0;
  Float m_angle = 0.0f;
  // The angle the muzzle was last turned by, with its cosine and sine.
  Turn m_turn{0.0f};
  Float m_aim_angle = 0.0f;
  Float m_reload_period = 1.0f;
  Float m_reload_remaining = 0.0f;
  Float m_rotation_speed = 15.0f;
  Float m_forestalling = 0.0f;
  Bool m_flamethrower = false;
  Vector2 m_offset;
  Vector2 m_world_position;
  Vector2 m_muzzle;
  // The enemy of this step only.
  cEnemyBase* m_target = nullptr;
  std::unique_ptr<cGunAnimated> m_head;
  String m_bullet_name;
  std::unique_ptr<cEmitter> m_muzzle_emitter;
  std::unique_ptr<cEmitter> m_second_emitter;
};
