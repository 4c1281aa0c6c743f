#pragma once
// The dialog that makes a new player: a name typed into an edit box and a
// difficulty chosen with two check boxes. OK stays disabled while the name
// breaks a player's name rules (logic/player_name.h: empty, or ending in a
// space, as typed); a name that a player has already, letter
// case aside, shows the exists message instead. The name is taken as
// typed. The main menu makes it without a close button while there is no
// player; the profile list makes it with one.
//
// "mainmenu/profile_create.xml": a dialog layout plus btnok, btnclose,
// exists_message (a dialog layout with a button to close it), editbox,
// btneasy and btnhard (check boxes).
#include <memory>

#include "common/gui/dialog.h"

class guiButton;
class guiCheckBox;
class guiEditBox;

class cCreateProfile : public cDialog {
 public:
  enum WidgetId : Int { kEditBox = 0, kEasy = 1, kHard = 2, kOk = 3, kClose = 4 };
  enum Difficulty : Int { kEasyDifficulty = 1, kHardDifficulty = 2 };

  explicit cCreateProfile(Bool with_close);
  ~cCreateProfile() override;

  void draw() override;
  // True when the dialog is done: a player was made, or it was closed.
  Bool update(Float dt) override;
  void setDifficulty(Int difficulty);

  Int getDifficulty() const { return m_difficulty; }
  Bool isOkEnabled() const;
  guiEditBox* getEditBox() const { return m_edit_box; }
  cDialog* getExistsMessage() const { return m_exists_message.get(); }

 private:
  // False when the name is taken (the exists message shows).
  Bool createPlayer();

  guiEditBox* m_edit_box = nullptr;
  guiCheckBox* m_easy = nullptr;
  guiCheckBox* m_hard = nullptr;
  guiButton* m_ok = nullptr;
  std::unique_ptr<cDialog> m_exists_message;
  Int m_difficulty = kEasyDifficulty;
};
