#pragma once
// The dialog after a lost mission: restart (left button) and shop (right
// button), whose callbacks the battlefield sets, and main menu and mission
// selection, which call the actions it registers. It shows the mission's
// number and hides itself on every button but the shop's (the shop opens
// over the battlefield and comes back to it). Showing it only sets the
// flag: its widgets are neither activated nor deactivated.
//
// "game/game_over.xml": a dialog layout with mission_number (a text),
// btnmainmenu and btnmissionselector.
#include "common/gui/dialog.h"

class cGameOver : public cDialog {
 public:
  enum Widget : Int {
    kMissionNumber = 100,
    kMainMenu = 101,
    kMissionSelection = 102,
  };

  cGameOver();

  void setMainMenuAction(Callback action, void* user);
  void setMissionSelectionAction(Callback action, void* user);
  // On show, the number of the progress's current mission.
  void setVisible(Bool visible) override;
  // True when a button was clicked.
  Bool update(Float dt) override;

 private:
  struct Action {
    Callback function = nullptr;
    void* user = nullptr;
  };

  Action m_main_menu;
  Action m_mission_selection;
};
