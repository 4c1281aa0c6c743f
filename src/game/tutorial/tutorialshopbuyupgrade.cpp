/*
 * Builds the shop buy-upgrade tutorial from its document and leaves it finished from construction
 * on.
 */
#include "game/tutorial/tutorialshopbuyupgrade.h"

#include "common/tutorialmanager.h"

cTutorialShopBuyUpgrade::cTutorialShopBuyUpgrade(Engine::iXML* document)
    : cTutorial(kTutorialShopBuyUpgrade, document) {
  m_state = kFinished;
}
