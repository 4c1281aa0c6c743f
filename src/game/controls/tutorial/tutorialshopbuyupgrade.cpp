/*
 * The constructor alone sets the state, straight to finished.
 */
#include "game/controls/tutorial/tutorialshopbuyupgrade.h"

#include "common/tutorialmanager.h"

cTutorialShopBuyUpgrade::cTutorialShopBuyUpgrade() : cTutorial(kTutorialShopBuyUpgrade) {
  m_state = kFinished;
}
