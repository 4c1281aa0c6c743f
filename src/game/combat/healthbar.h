#pragma once
// The small marks over units and towers, drawn in world space: a health bar
// over every damaged enemy; over a tower its rank icon, the upgrade-ready
// icon and a health bar while it is damaged (not in the towers-management
// view) and its experience bar when selected or in that view. A bar is its
// background with the foreground cropped from the right to the fraction,
// centred on its point; a tower at the last level of a leaf shows the
// full-experience bar instead.
//
// "game/healthbar.xml": elements enemy, tower (icon_rank_delta,
// health_delta; child icon_upgrade), experience and experience_max (each
// experience_delta), each with the sprites bar_back and bar_fore (hotspot at
// the top-left). A missing element leaves its bar empty.
//
// An experience span of 0 shows a full bar.
#include <memory>

#include "core/types.h"
#include "math/rect.h"
#include "math/vector2.h"

namespace Engine {
class iXML;
}
class gfxSprite;
class cEnemyBase;
class cTowerBase;

class cHealthBar {
 public:
  cHealthBar();
  virtual ~cHealthBar();
  cHealthBar(const cHealthBar&) = delete;
  cHealthBar& operator=(const cHealthBar&) = delete;

  // Nothing for a missing, untargetable or unhurt unit.
  void drawEnemy(const cEnemyBase* unit);
  void drawTower(const cTowerBase& tower, Bool selected);

  // The share of a tower's level it has earned: 1 past the level's end and
  // for a level of no span.
  static Float experienceFraction(const cTowerBase& tower);

 private:
  struct Bar {
    std::unique_ptr<gfxSprite> back;
    std::unique_ptr<gfxSprite> fore;
    Rect full;
    Vector2 offset;
  };

  static void readBar(Engine::iXML* element, Bar& bar, const wchar_t* offset);
  static void drawBar(const Bar& bar, const Vector2& point, Float fraction);
  void drawRank(const cTowerBase& tower);

  Bar m_enemy;
  Bar m_tower;
  std::unique_ptr<gfxSprite> m_upgrade;
  Vector2 m_rank_offset;
  Bar m_experience;
  Bar m_experience_max;
};
