/*
 * Wraps a dialog laid out in a file as the application's modal dialog, made visible on
 * construction, and only hands it out when the player can answer it.
 */
#include "app/layoutdialog.h"

#include "system/gui/guibutton.h"

namespace {

// A button the player can see and click.
Bool usable(guiObject* widget) {
  auto* button = dynamic_cast<guiButton*>(widget);
  // A button with no current sprite draws nothing, so the player could not click it.
  return button && button->getCurrentSprite();
}

}  // namespace

cLayoutDialog::cLayoutDialog(const char* file) : m_dialog(file) { m_dialog.setVisible(true); }

void cLayoutDialog::replaceText(const WString& key, const WString& replacement) {
  m_dialog.replaceText(key, replacement);
}

Bool cLayoutDialog::canAnswer() const {
  return usable(m_dialog.findWidget(kDialogLeftButton)) || usable(m_dialog.findWidget(kDialogRightButton));
}

std::unique_ptr<iModalDialog> makeLayoutDialog(const char* file) {
  auto dialog = std::make_unique<cLayoutDialog>(file);
  // A layout with neither button usable gives null, and the caller then quits at once instead of
  // asking.
  if (!dialog->canAnswer()) return nullptr;
  return dialog;
}
