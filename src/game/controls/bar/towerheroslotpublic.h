#pragma once
// The tower a hero slot shows: a tower button (with the hero-tower price)
// whose position moves only the sprite it shows now, because the slot
// places it anew at each draw.
#include "game/controls/bar/towerslot.h"

class cTowerHeroSlotPublic : public cTowerSlot {
 public:
  cTowerHeroSlotPublic(Int id, Engine::iXML* element) : cTowerSlot(id, element) {}

  void setPosition(const Vector2& position) override;
  // The anchor of the sprite it shows now.
  void setAnchor(UInt anchor);
};
