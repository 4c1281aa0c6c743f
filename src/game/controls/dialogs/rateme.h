#pragma once
// The reminder that asks the player to rate the game: rate (left button),
// later (right button) or never (btnnever). Rating records that the
// reminder is answered for good, asks the engine to open the rating link
// (nothing opens on this platform) and gives 200 stars; later clears the
// missions counted towards the next reminder; never records the refusal.
// Every answer hides it. The application owns it for the whole run, draws
// and updates it over every screen and holds the screen while it shows.
//
// "game/rateme.xml" is laid out anew each time it is shown (a dialog
// layout with btnleft, btnright and btnnever); hiding it drops the widgets.
// The link is the constant RateMeUrl of the group game (empty when absent).
#include "common/gui/dialog.h"

class cRateMe : public cDialog {
 public:
  enum Widget : Int { kNever = 4 };
  static constexpr Int kStarsForRating = 200;

  cRateMe() = default;

  void setVisible(Bool visible) override;
  // True when an answer was given.
  Bool update(Float dt) override;

  const WString& getLink() const { return m_link; }

 private:
  WString m_link;
};
