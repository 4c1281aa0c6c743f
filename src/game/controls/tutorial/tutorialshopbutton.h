#pragma once
// Step 3: a shop hint that nothing in the game asks for; it shows on its
// first update and is done on its second.
#include "game/controls/tutorial/tutorial.h"

class cTutorialShopButton : public cTutorial {
 public:
  cTutorialShopButton();

  void update(Float dt) override;
};
