#pragma once
// The battlefield screen as its controls see it: the tutorial's steps ask it
// for the towers, the towers bar and the camera, whether a dialog or the bar
// holds the pointer, and for the pause. The screen implements it and sets
// the loaded one, so the controls never include the screen.
#include "core/types.h"

class cPanZoom;
class cTowersBar;
class cTowersManager;

class iBattlefield {
 public:
  virtual ~iBattlefield() = default;

  // A dialog or the towers bar keeps the pointer from the battlefield.
  virtual Bool isInputBlocked() const = 0;
  // The pause toggle's glow; on also queues tool tip 0 at the toggle.
  virtual void highlightPauseButton(Bool on) = 0;
  virtual void setPaused(Bool on) = 0;
  virtual cTowersManager* getTowers() const = 0;
  virtual cTowersBar* getTowersBar() const = 0;
  virtual cPanZoom* getPanZoom() const = 0;
};

// The loaded battlefield; null outside its load .. purge.
iBattlefield* getBattlefield();
void setBattlefield(iBattlefield* battlefield);
