#pragma once
// Icons of the enemy kinds the coming wave brings (troopers, vehicles,
// aircraft), in a row centred across the screen; nothing after the last
// wave. It keeps nothing between frames: the world is asked at each draw.
//
// "game/next_attack.xml": icon_delta (distance between icons), icon_y;
// sprites icon_trooper, icon_tank, icon_aircraft (their hotspots decide how
// each sits on its point: centred ones centre the row).
#include <memory>

#include "core/types.h"

class gfxSprite;
class cWorld;

class cNextAttack {
 public:
  static constexpr Int kKindCount = 3;

  // `world` is not owned and outlives the icons.
  explicit cNextAttack(const cWorld* world);
  virtual ~cNextAttack();
  cNextAttack(const cNextAttack&) = delete;
  cNextAttack& operator=(const cNextAttack&) = delete;

  // Screen space.
  void draw();

 private:
  const cWorld* m_world;
  Float m_icon_delta = 0.0f;
  Float m_icon_y = 0.0f;
  std::unique_ptr<gfxSprite> m_icons[kKindCount];
};
