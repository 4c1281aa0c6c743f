#pragma once
// The list of players: choose one (OK), make a new one (at most eleven are
// made here) or delete the selected one after a confirmation that names
// it. Choosing loads the player's progress; deleting keeps the progress in
// memory with the player that stays current (see cPlayerProfiles).
//
// "mainmenu/profiles.xml": a dialog layout plus list (whose child item is
// the row button; its caption shows the name), btnnew, btndelete, btnok and
// delete_confirmation (a dialog layout whose left button confirms, with the
// child confirm: a text whose "%s" becomes the player's name).
#include <memory>
#include <vector>

#include "common/gui/dialog.h"

namespace Engine {
class cXML;
}
class cCreateProfile;
class guiButton;
class guiList;

class cProfiles : public cDialog {
 public:
  enum WidgetId : Int { kList = 0, kNew = 4, kDelete = 5, kOk = 6 };
  // The new button is disabled once this many players are listed.
  static constexpr std::size_t kMaxPlayers = 11;

  cProfiles();
  ~cProfiles() override;

  void draw() override;
  // True when the list is done: a player was chosen, or it was closed.
  Bool update(Float dt) override;
  // Showing fills the list.
  void setVisible(Bool visible) override;
  // One row per player, numbered from 1; the current player selected.
  void fillList();

  const std::vector<String>& getNames() const { return m_names; }
  guiList* getList() const { return m_list; }
  cCreateProfile* getCreateProfile() const { return m_create.get(); }
  cDialog* getDeleteConfirmation() const { return m_confirmation.get(); }
  guiButton* getNewButton() const { return m_new; }
  guiButton* getDeleteButton() const { return m_delete; }
  // The selected row's player; empty for none.
  String getSelectedName() const;

 private:
  void openDeleteConfirmation();

  Engine::cXML* m_layout = nullptr;
  guiList* m_list = nullptr;
  guiButton* m_new = nullptr;
  guiButton* m_delete = nullptr;
  std::vector<String> m_names;
  std::unique_ptr<cCreateProfile> m_create;
  std::unique_ptr<cDialog> m_confirmation;
};
