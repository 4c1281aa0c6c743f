#pragma once
// The bar of tower types and hero slots at the screen's edge, from which
// towers are dragged onto the battlefield; after a won mission it runs the
// towers-management view. It reports a tower type when a drag starts. Until
// its buttons stand it reports none and is always idle.
#include "core/types.h"

class cTowersBar {
 public:
  cTowersBar() = default;
  virtual ~cTowersBar() = default;

  // A tower type to drag, or -1; `from_hero_slot` (when given) tells
  // whether it came from a hero slot.
  Int update(Float dt, Bool* from_hero_slot);
  Bool isIdle() const { return true; }
  // Opens or closes the management view; also the progress's flag.
  void setManagement(Bool on);
  void storeHeroSlotRecords() {}
  void loadHeroSlotRecords() {}
  void draw() {}
};
