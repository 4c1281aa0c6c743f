#include "mainmenu/credits.h"

cCredits::cCredits() : cDialog("mainmenu/credits.xml") {}

Bool cCredits::update(Float dt) {
  // Without its layout nothing could ever close it.
  if (!isLoaded()) return true;
  if (!cDialog::update(dt)) return false;
  setVisible(false);
  return true;
}
