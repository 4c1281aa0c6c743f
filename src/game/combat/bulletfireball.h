#pragma once
// A bullet trailing a row of particle emitters across its flight direction
// (harpoons, flak, storm bolts). The emitters stay where the bullet arrived
// and it is finished only once they have all died out; its damage is dealt
// in the step it arrives, like any bullet's.
//
// Child "fireball": count (1), delta (spacing across the flight), name (the
// effect). Emitters the effects manager refuses are left out of the row.
#include <memory>
#include <vector>

#include "game/combat/bulletbase.h"

class cEmitter;

class cBulletFireball : public cBulletBase {
 public:
  cBulletFireball(const cBulletDefinition& definition, const Vector2& from, const Vector2& aim, Float power_factor);
  cBulletFireball(const cBulletDefinition& definition, const Vector2& from, const Vector2& aim, UInt level,
                  const cNode* node);
  ~cBulletFireball() override;

  void draw() override;
  Bool update(Float dt) override;
  std::size_t getEmitterCount() const { return m_emitters.size(); }
  // Where trail emitter j rides relative to the bullet.
  Vector2 getTrailOffset(UInt j) const;

 private:
  void loadTrail(const cBulletDefinition& definition);

  UInt m_count = 1;
  Float m_delta = 0.0f;
  Float m_half_spread = 0.0f;
  std::vector<std::unique_ptr<cEmitter>> m_emitters;
};
