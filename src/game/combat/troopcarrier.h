#pragma once
// The cargo of a troop carrier: once its unit is destroyed it releases its
// troops one by one where the unit died, on the unit's path, tinted and
// strengthened like the unit, while its broken hull stays on the ground.
// Every unit has one, empty unless the type has a "troop_carrier" element;
// its destroyed flag is the unit's destroyed state.
//
// Element "troop_carrier": count (0), contain_id (the troops' enemy type),
// delta_time (seconds between two releases), child "base_destroyed" (a
// frame list).
#include <memory>

#include "core/types.h"
#include "game/world/enemyfactors.h"
#include "math/vector2.h"

namespace Engine {
class iXML;
}
class gfxAnimation;

class cTroopCarrier {
 public:
  cTroopCarrier(Engine::iXML* type_element, UInt colour);
  virtual ~cTroopCarrier();
  cTroopCarrier(const cTroopCarrier&) = delete;
  cTroopCarrier& operator=(const cTroopCarrier&) = delete;

  // Reads the type element, as the constructor does, into a carrier made
  // without one (its unit is made before it loads).
  void load(Engine::iXML* type_element, UInt colour);
  // The unit died at that distance along that path.
  void markDestroyed(Int path_id, Float distance);
  // The first troop leaves in the first step after the death, then one every
  // delta time. Inline, as every unit asks it every step and few have
  // anything to do.
  void update(Float dt) {
    if (m_destroyed && m_count != 0) release(dt);
  }
  void draw(const Vector2& position, Float heading);
  void setFactors(const EnemyFactors& factors) { m_factors = factors; }
  Bool isDestroyed() const { return m_destroyed; }
  Int getCount() const { return m_count; }
  Int getContainId() const { return m_contain_id; }

 private:
  void release(Float dt);

  Bool m_destroyed = false;
  Int m_count = 0;
  UInt m_colour = 0;
  Int m_path_id = -1;
  Float m_distance = 0.0f;
  Int m_contain_id = -1;
  Float m_delta_time = 0.0f;
  Float m_timer = 0.0f;
  std::unique_ptr<gfxAnimation> m_destroyed_animation;
  EnemyFactors m_factors;
};
