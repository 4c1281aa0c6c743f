#pragma once
// One mode's screen as the mode machine drives it: its loader base for
// precache, purge and the loading steps, its drawing, and its update reduced
// to a result code (0 asks for nothing; see common/appmode.h). Each screen
// gets a small adapter of this interface in the application layer, so the
// screens themselves stay free of the application.
#include "core/types.h"

class cResourceLoader;

// What a transition hands to the screen it opens: the mode to return to and
// the flags of the shop, the options and the selection screen.
struct ModeEntry {
  Int m_return_mode = -1;
  Bool m_continue = false;         // the shop offers its continue button
  Bool m_from_battlefield = false; // the options were opened from a battle
  Int m_sub_screen = 0;            // the selection screen's world or mission selector
};

class iModeScreen {
 public:
  virtual ~iModeScreen() = default;

  virtual cResourceLoader& loader() = 0;
  virtual void draw() = 0;
  virtual Int update(Float dt) = 0;
  // Drawn over the screen it was opened from (the shop, the options):
  // whether its own layout leaves nothing of that screen visible, so that
  // drawing it would be wasted.
  virtual Bool hidesBelow() const { return false; }
  // The values a transition writes into the screen before switching to it.
  virtual void enter(const ModeEntry& entry) { (void)entry; }
  // The window lost its activation while this screen is current.
  virtual void onAppPause() {}
  // The program ends from the exit confirmation while this screen is
  // current; the battlefield keeps its hero slots.
  virtual void beforeExit() {}
};
