/*
 * A button counts only if the widget with that id is a guiButton, is visible and has a current
 * sprite; an unloaded dialog has none.
 */
#include "mainmenu/dialogbuttons.h"

#include "common/gui/dialog.h"
#include "system/gui/guibutton.h"

Bool hasDialogButton(const cDialog& dialog, Int id) {
  if (!dialog.isLoaded()) return false;
  const auto* button = dynamic_cast<const guiButton*>(dialog.findWidget(id));
  return button && button->isVisible() && button->getCurrentSprite();
}

Bool canAnswerDialog(const cDialog& dialog) {
  return hasDialogButton(dialog, kDialogLeftButton) || hasDialogButton(dialog, kDialogRightButton);
}
