/*
 * Advances one state per update and ignores dt: started, then showing, then finished, where it
 * stays.
 */
#include "game/controls/tutorial/tutorialshopbutton.h"

#include "common/tutorialmanager.h"

cTutorialShopButton::cTutorialShopButton() : cTutorial(kTutorialShopButton) {}

void cTutorialShopButton::update(Float dt) {
  (void)dt;
  if (m_state == kStarted) {
    m_state = kShowing;
  } else if (m_state == kShowing) {
    m_state = kFinished;
  }
}
