#pragma once
// The free-stars dialog the shop opens over itself: one row per action that
// promises stars (rating the game, telling a friend, subscribing, social
// posts, an offer wall), each a button showing its stars. Clicking a row
// runs its action; an action that ends by setting a profile flag pays its
// stars the first time the dialog sees the flag set, and its row is then
// disabled for good. No action contacts anything outside the game: each
// writes a line to the log, and rating opens the game's own rate-me
// reminder. A row whose flag is already set when the dialog is built is
// disabled and pays nothing.
//
// Layout "shop/freestars.xml": a dialog layout (btnleft, id 1, closes it)
// with info_money (counting text), list, and get_buttons, whose child k is
// row 101 + k: a button with action (any case) and stars (caption 1 shows
// them). A dialog without a closing button closes at once.
#include <map>

#include "common/gui/dialog.h"

class cAnimatedText;
class guiButton;
class guiList;

class cFreeStars : public cDialog {
 public:
  static constexpr Int kFirstRow = 101;

  cFreeStars();
  ~cFreeStars() override;

  // True when the dialog is to close.
  Bool update(Float dt) override;

  cAnimatedText* moneyText() const { return m_money; }
  guiList* list() const { return m_list; }
  // The row's button while it can still pay; null otherwise.
  guiButton* payingButton(Int row) const;
  UInt getActionCount() const { return static_cast<UInt>(m_actions.size()); }

 private:
  using Handler = void (cFreeStars::*)();
  struct Action {
    Int stars = 0;
    Handler handler = nullptr;
    String flag;
    guiButton* button = nullptr;
  };

  void addRow(Int id, Engine::iXML* row);
  Bool hasWayOut() const;
  void onTapjoy();
  void onRateMe();
  void onFacebook();
  void onTwitter();
  void onTellAFriend();
  void onSubscribe();

  cAnimatedText* m_money = nullptr;
  guiList* m_list = nullptr;
  std::map<Int, Action> m_actions;
};
