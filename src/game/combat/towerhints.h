#pragma once
// The tutorial's hints on a standing tower (upgrade, repair), as the towers
// manager offers them. The tutorial manager of the controls above
// implements it beside iTutorialManager; the towers manager finds it there.
#include "core/types.h"

class cTowerBase;

class iTowerHints {
 public:
  virtual ~iTowerHints() = default;

  // Starts the hint step of that type on the tower, unless it is done or
  // running.
  virtual void offerTowerHint(UInt type, cTowerBase* tower) = 0;
};
