#pragma once
// The achievements dialog: every message of "common/notifications.xml" as a
// row of a scrolling list, bright when the player has been shown it
// (bit i of "notification_already_shown" for item i) and dimmed otherwise.
// Built whole from the progress of the moment it is made; the main menu
// shows it, drives it and deletes it when its update reports a click.
//
// Layout "mainmenu/achievements.xml": a dialog layout (btnleft, id 1,
// closes it) with list. A dialog without a closing button closes at once.
#include "common/gui/dialog.h"

class guiList;

class cAchievements : public cDialog {
 public:
  cAchievements();
  ~cAchievements() override;

  // True when the dialog is done (clicked, or nothing can close it).
  Bool update(Float dt) override;

  guiList* list() const { return m_list; }

 private:
  void addRows();

  guiList* m_list = nullptr;
};
