#include "mainmenu/credits.h"

#include "mainmenu/dialogbuttons.h"

cCredits::cCredits() : cDialog("mainmenu/credits.xml") {}

Bool cCredits::update(Float dt) {
  // Without its buttons nothing could ever close it.
  if (!canAnswerDialog(*this)) return true;
  if (!cDialog::update(dt)) return false;
  setVisible(false);
  return true;
}
