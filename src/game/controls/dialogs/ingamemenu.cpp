/*
 * Builds the pause menu from its layout and, when a button is clicked, calls the action registered
 * for it. The base dialog detects the click and leaves the id in m_result. The left and right
 * buttons have no entry in the switch. Shop and options keep the menu shown, and every other
 * button hides it.
 */
#include "game/controls/dialogs/ingamemenu.h"

#include <string>

#include "resource/resourcemanager.h"
#include "system/gui/guibutton.h"
#include "system/gui/guitext.h"
#include "xml/xml.h"

cInGameMenu::cInGameMenu() {
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  Engine::cXML* document = resources ? resources->getXML("game/in_game_menu.xml") : nullptr;
  // Without the layout no widgets exist, and setMissionInfo finds nothing to fill.
  if (!document) return;
  loadLayout(document);
  addWidget(new guiText(kWorldName, document, "info_world_name"));
  addWidget(new guiText(kMissionNumber, document, "info_mission_nr"));
  addWidget(new guiButton(kRestart, document, "btnrestart"));
  addWidget(new guiButton(kMissionSelection, document, "btnmission"));
  addWidget(new guiButton(kShop, document, "btnshop"));
  addWidget(new guiButton(kOptions, document, "btnoptions"));
  document->release();
}

void cInGameMenu::setRestartAction(Callback action, void* user) { m_restart = {action, user}; }

void cInGameMenu::setMissionSelectionAction(Callback action, void* user) { m_mission_selection = {action, user}; }

void cInGameMenu::setShopAction(Callback action, void* user) { m_shop = {action, user}; }

void cInGameMenu::setOptionsAction(Callback action, void* user) { m_options = {action, user}; }

void cInGameMenu::setMissionInfo(const WString& world_title, Int mission) {
  if (auto* title = dynamic_cast<guiText*>(findWidget(kWorldName))) title->setText(world_title);
  if (auto* number = dynamic_cast<guiText*>(findWidget(kMissionNumber))) {
    // The mission is a zero-based index; index 0 is shown as 1.
    const std::string digits = std::to_string(mission + 1);
    number->setText(WString(digits.begin(), digits.end()));
  }
}

Bool cInGameMenu::update(Float dt) {
  if (!cDialog::update(dt)) return false;
  const Int id = m_result;
  const Action* action = nullptr;
  switch (id) {
    case kRestart:
      action = &m_restart;
      break;
    case kMissionSelection:
      action = &m_mission_selection;
      break;
    case kShop:
      action = &m_shop;
      break;
    case kOptions:
      action = &m_options;
      break;
    default:
      break;
  }
  // An action left unregistered is skipped, but the hiding below still happens.
  if (action && action->function) action->function(action->user);
  // The shop and options screens return to this menu, so it stays visible under them.
  if (id != kShop && id != kOptions) setVisible(false);
  return true;
}
