#pragma once
// Step 1: once a tower stands on a paused battlefield, the pause toggle
// glows and the pause hint points at it; the step ends when the player
// switches the pause.
#include "game/controls/tutorial/tutorial.h"

class cTutorialUnpauseGame : public cTutorial {
 public:
  cTutorialUnpauseGame();

  void update(Float dt) override;

 private:
  Bool m_paused = false;
};
