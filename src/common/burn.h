#pragma once
// Fire or smoke on a damaged object (a tower, a mission object), in step
// with its health: levels of thresholds (fractions of full health) with an
// effect each, read from the object's element. The effect of the lowest
// threshold above the health shows from the moment the health first falls
// below a threshold; it changes only when the object stops or starts burning.
//
// Element: any children, each with threshold (0) and effect (a particle
// effect name).
#include <memory>
#include <vector>

#include "core/types.h"
#include "math/vector2.h"

class cEmitter;

namespace Engine {
class iXML;
}

// One level: below this fraction of full health, this effect.
struct cBurnLevel {
  Float threshold = 0.0f;
  String effect;
};

class cBurn {
 public:
  cBurn();
  // Null: no levels.
  explicit cBurn(Engine::iXML* node);
  virtual ~cBurn();
  cBurn(const cBurn&) = delete;
  cBurn& operator=(const cBurn&) = delete;

  // health: a fraction of full health.
  void setLevel(Float health);
  void setPosition(const Vector2& position);
  void draw();

  Bool isActive() const { return m_active; }
  Int getLevel() const { return m_level; }
  const std::vector<cBurnLevel>& getLevels() const { return m_levels; }
  cEmitter* getEmitter() const { return m_emitter.get(); }

 private:
  Bool m_active = false;
  Int m_level = -1;
  std::unique_ptr<cEmitter> m_emitter;
  Vector2 m_position;
  // By threshold, ascending.
  std::vector<cBurnLevel> m_levels;
};
