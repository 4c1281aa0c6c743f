#pragma once
// Step 5: a tower that can upgrade while the money covers its next level
// glows with the upgrade hint (tool tip 3); selected, the panel's upgrade
// buttons glow until the selected tower stands above sublevel 0.
#include "game/controls/tutorial/tutorialtowerhint.h"

class cTutorialTowerUpgrade : public cTutorialTowerHint {
 public:
  cTutorialTowerUpgrade();

 protected:
  Bool isDone(const cTowerBase* selected) const override;
};
