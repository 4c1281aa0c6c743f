#pragma once
// The panel over the selected or dragged tower as the towers manager drives
// it: the manager tells it the tower (null closes it), acts on the button it
// reports and calls its draws. The tower info panel of the controls above
// implements it.
#include "core/types.h"

class cTowerBase;

class iTowerPanel {
 public:
  // The buttons it reports.
  enum ButtonId : Int {
    kRepair = 1,
    kSell = 2,
    kUpgradeLeft = 3,
    kUpgradeLeftAlone = 4,
    kUpgradeNext = 5,
    kUpgradeRightAlone = 6,
    kUpgradeRight = 7,
  };

  virtual ~iTowerPanel() = default;

  virtual void setTower(cTowerBase* tower) = 0;
  // The id clicked this frame (0 none); `active` tells whether a button
  // holds the pointer.
  virtual Int update(Float dt, Bool* active) = 0;
  virtual void draw() = 0;
  // Under the battlefield's view.
  virtual void drawRange() = 0;
};
