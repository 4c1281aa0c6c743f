#pragma once
// A bullet that sets every enemy it damages on fire (the ember lantern's):
// a definition with a "flame" child.
#include "game/combat/bulletbase.h"

class cBulletFlame : public cBulletBase {
 public:
  using cBulletBase::cBulletBase;
  ~cBulletFlame() override = default;

  Bool setsOnFire() const override { return true; }
};
