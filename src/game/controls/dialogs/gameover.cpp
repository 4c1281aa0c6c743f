/*
 * Builds the game-over dialog from its layout file and hands each button click to the matching
 * registered action. The base dialog detects the click. update then calls the action that matches
 * m_result and hides the dialog unless the right button was clicked.
 */
#include "game/controls/dialogs/gameover.h"

#include <string>

#include "common/gamestate.h"
#include "resource/resourcemanager.h"
#include "system/gui/guibutton.h"
#include "system/gui/guitext.h"
#include "xml/xml.h"

cGameOver::cGameOver() {
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  Engine::cXML* document = resources ? resources->getXML("game/game_over.xml") : nullptr;
  // Without the layout the dialog has no widgets, and findWidget later finds no mission number.
  if (!document) return;
  loadLayout(document);
  addWidget(new guiText(kMissionNumber, document, "mission_number"));
  addWidget(new guiButton(kMainMenu, document, "btnmainmenu"));
  addWidget(new guiButton(kMissionSelection, document, "btnmissionselector"));
  document->release();
}

void cGameOver::setMainMenuAction(Callback action, void* user) { m_main_menu = {action, user}; }

void cGameOver::setMissionSelectionAction(Callback action, void* user) { m_mission_selection = {action, user}; }

void cGameOver::setVisible(Bool visible) {
  m_visible = visible;
  if (!visible || !g_game_state) return;
  if (auto* number = dynamic_cast<guiText*>(findWidget(kMissionNumber))) {
    // m_mission counts from zero, so index 4 is shown as 5.
    const std::string digits = std::to_string(g_game_state->m_mission + 1);
    number->setText(WString(digits.begin(), digits.end()));
  }
}

Bool cGameOver::update(Float dt) {
  if (!cDialog::update(dt)) return false;
  const Int id = m_result;
  // The left and right buttons have no action here; their callbacks belong to the base dialog.
  const Action* action = id == kMainMenu ? &m_main_menu : id == kMissionSelection ? &m_mission_selection : nullptr;
  if (action && action->function) action->function(action->user);
  if (id != kDialogRightButton) setVisible(false);
  return true;
}
