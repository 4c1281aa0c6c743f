#pragma once
// The pause menu of a mission: resume (left button) and exit (right
// button), whose callbacks the battlefield sets, and restart, mission
// selection, shop and options, which call the actions it registers. It
// names the world and the mission. It hides itself on every button but the
// shop's and the options' (those screens open over the battlefield and come
// back to it).
//
// "game/in_game_menu.xml": a dialog layout with info_world_name and
// info_mission_nr (texts), btnrestart, btnmission, btnshop and btnoptions.
#include "common/gui/dialog.h"

class cInGameMenu : public cDialog {
 public:
  enum Widget : Int {
    kWorldName = 100,
    kMissionNumber = 101,
    kRestart = 102,
    kMissionSelection = 103,
    kShop = 104,
    kOptions = 105,
  };

  cInGameMenu();

  void setRestartAction(Callback action, void* user);
  void setMissionSelectionAction(Callback action, void* user);
  void setShopAction(Callback action, void* user);
  void setOptionsAction(Callback action, void* user);
  // The world's title and the mission's number (index + 1).
  void setMissionInfo(const WString& world_title, Int mission);
  // True when a button was clicked.
  Bool update(Float dt) override;

 private:
  struct Action {
    Callback function = nullptr;
    void* user = nullptr;
  };

  Action m_restart;
  Action m_mission_selection;
  Action m_shop;
  Action m_options;
};
