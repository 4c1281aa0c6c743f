#pragma once
// What a screen's loader asks of the application's loading bar: show or
// hide it with a fresh tip, and move it as the queue empties. The loading
// bar itself implements it; tests give a recording one.
#include "core/types.h"

class iLoadingBar {
 public:
  virtual ~iLoadingBar() = default;
  virtual void setVisible(Bool visible) = 0;
  virtual void showRandomTip() = 0;
  // fraction in 0..1 of the queued resources loaded so far.
  virtual void setProgress(Float fraction) = 0;
};

// The application's loading bar, null until the start-up creates it. New
// loaders take it at construction.
extern iLoadingBar* g_loading_bar;
