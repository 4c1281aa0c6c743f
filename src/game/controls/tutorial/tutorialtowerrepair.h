#pragma once
// Step 6: a tower below half health while the money covers its repair
// glows with the repair hint (tool tip 4); selected, the panel's repair
// button glows until that tower, still selected, is back at full health.
#include "game/controls/tutorial/tutorialtowerhint.h"

class cTutorialTowerRepair : public cTutorialTowerHint {
 public:
  cTutorialTowerRepair();

 protected:
  Bool isDone(const cTowerBase* selected) const override;
};
