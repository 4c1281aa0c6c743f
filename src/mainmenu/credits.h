#pragma once
// The credits: a dialog from "mainmenu/credits.xml" that closes on any
// click of its buttons.
#include "common/gui/dialog.h"

class cCredits : public cDialog {
 public:
  cCredits();
  // True (and hidden) once a button was clicked; at once when it has no
  // button to click.
  Bool update(Float dt) override;
};
