/*
 * Loads a dialog layout plus the eight service buttons and disables both name buttons. Showing the
 * dialog resets both log-in states and lets refreshRow choose which buttons are visible. update
 * closes only on the dialog's left or right button.
 */
#include "mainmenu/awards.h"

#include "mainmenu/dialogbuttons.h"
#include "resource/resourcemanager.h"
#include "system/gui/guibutton.h"
#include "xml/xml.h"

namespace {

const char* const kLayoutFile = "mainmenu/awards.xml";

}  // namespace

cAwards::cAwards() {
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  Engine::cXML* layout = resources ? resources->getXML(kLayoutFile) : nullptr;
  // Without a layout no widgets are created.
  if (!layout) return;
  loadLayout(layout);
  const char* const names[] = {"btn_gc_login", "btn_gc_name", "btn_gc_acheive", "btn_gc_leaderboard",
                               "btn_of_login", "btn_of_name", "btn_of_acheive", "btn_of_leaderboard"};
  // Ids follow the order of the names: btn_gc_* get 100 to 103 and btn_of_* get 104 to 107.
  for (Int i = 0; i < 8; ++i) addWidget(new guiButton(kFirstLogin + i, layout, names[i]));
  getManager()->setEnabled(kFirstName, false);
  getManager()->setEnabled(kSecondName, false);
  layout->release();
}

Bool cAwards::update(Float dt) {
  // Without its buttons nothing could ever close it.
  if (!canAnswerDialog(*this)) return true;
  if (!cDialog::update(dt)) return false;
  // A click on a service button also ends cDialog::update, but it does not close the dialog.
  return m_result == kDialogLeftButton || m_result == kDialogRightButton;
}

void cAwards::setVisible(Bool visible) {
  m_visible = visible;
  if (!visible) return;
  // Both availability flags start false and nothing here sets them, so each row shows all four
  // buttons.
  m_first_logged_in = false;
  m_second_logged_in = false;
  refreshRow(kFirstLogin, m_first_available, m_first_logged_in);
  refreshRow(kSecondLogin, m_second_available, m_second_logged_in);
}

void cAwards::refreshRow(Int first_id, Bool available, Bool logged_in) {
  guiManager* widgets = getManager();
  if (!widgets) return;
  // The log-in button shows while the service is unavailable or logged out; the other three show
  // while it is unavailable or logged in. If it is available and logged out, only the log-in
  // button is visible.
  widgets->setVisible(first_id, !available || !logged_in);
  for (Int id = first_id + 1; id < first_id + 4; ++id) widgets->setVisible(id, !available || logged_in);
}
