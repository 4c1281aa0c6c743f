#pragma once
// What the towers manager asks of the battlefield while the player handles
// towers: the hero slots a dragged tower may go to, and the question before
// a sale. The battlefield implements it and hands it to its towers manager;
// without it there are no hero slots and a sale needs no answer.
#include "core/types.h"

class Vector2;
class cTowerBase;

class iTowerEvents {
 public:
  virtual ~iTowerEvents() = default;

  // The hero slot under the screen point previews the tower (null: none
  // does); true when one does.
  virtual Bool highlightHeroSlot(const cTowerBase* tower, const Vector2& screen) = 0;
  // The hero slot under the screen point takes the tower; false when none
  // does.
  virtual Bool placeInHeroSlot(cTowerBase* tower, const Vector2& screen) = 0;
  // The hero slots show the progress's records again.
  virtual void rebuildHeroSlots() = 0;
  // Asks before the selected tower is sold; the answer sells it.
  virtual void showSellConfirmation() = 0;
};
