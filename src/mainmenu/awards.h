#pragma once
// The awards: two rows of buttons for two online achievement and
// leaderboard services (log in, player name, achievements, leaderboard).
// No service is connected, so each row shows its log-in state, its buttons
// do nothing, and only the dialog's own left or right button closes it.
//
// "mainmenu/awards.xml": a dialog layout whose root may also hold the eight
// service buttons (btn_gc_* and btn_of_*, ids 100 to 107); a missing button
// draws nothing.
#include "common/gui/dialog.h"

class cAwards : public cDialog {
 public:
  enum ButtonId : Int {
    kFirstLogin = 100,
    kFirstName = 101,
    kFirstAchievements = 102,
    kFirstLeaderboard = 103,
    kSecondLogin = 104,
    kSecondName = 105,
    kSecondAchievements = 106,
    kSecondLeaderboard = 107,
  };

  cAwards();
  // True only for the layout's left or right button; at once when the
  // layout has neither.
  Bool update(Float dt) override;
  // Keeps the widgets as they are; showing refreshes both rows.
  void setVisible(Bool visible) override;

 private:
  void refreshRow(Int first_id, Bool available, Bool logged_in);

  Bool m_first_logged_in = false;
  Bool m_second_logged_in = false;
  Bool m_first_available = false;
  Bool m_second_available = false;
};
