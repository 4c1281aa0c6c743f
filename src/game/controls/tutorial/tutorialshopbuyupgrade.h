#pragma once
// Step 4: the shop's hint at its buy button. The shop shows the hint only
// when creating this step succeeds; the step is born finished, so the
// manager's next update marks it done and the hint never comes back.
#include "game/controls/tutorial/tutorial.h"

class cTutorialShopBuyUpgrade : public cTutorial {
 public:
  cTutorialShopBuyUpgrade();
};
