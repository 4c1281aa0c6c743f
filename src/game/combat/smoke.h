#pragma once
// A particle effect trailing an enemy unit (a tank's exhaust): spawned by
// name when the unit loads, moved to the unit's offset every step, removed
// with the unit. The effects manager owns the emitter and may end it at any
// step; the smoke only holds a handle that notices.
//
// Element (a child of "smokes"): position (the offset), name (the effect).
#include "common/emitterhandle.h"
#include "core/types.h"
#include "math/vector2.h"
#include "system/geometry.h"

namespace Engine {
class iXML;
}

class cSmoke {
 public:
  explicit cSmoke(Engine::iXML* element);
  virtual ~cSmoke();
  cSmoke(const cSmoke&) = delete;
  cSmoke& operator=(const cSmoke&) = delete;

  void follow(const Vector2& unit_position, const Turn& heading);
  const Vector2& getWorldPosition() const { return m_world_position; }
  Bool hasEmitter() const { return static_cast<Bool>(m_emitter); }

 private:
  Vector2 m_offset;
  String m_name;
  Vector2 m_world_position;
  cEmitterHandle m_emitter;
  // The handle's emitter, reached only while the handle says it lives:
  // asking the handle for it would count a shared reference up and down
  // (two atomic operations) every step.
  cEmitter* m_emitter_at = nullptr;
};
