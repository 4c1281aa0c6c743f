/*
 * Builds the player list dialog from its layout, fills one row per listed player with the current
 * one selected, and runs two child dialogs over it: the create dialog and a delete confirmation.
 * While either is open the list itself takes no input, and when one ends the list is refilled. OK
 * hands the selected name to cPlayerProfiles::choose, and a confirmed deletion goes to
 * cPlayerProfiles::remove.
 */
#include "mainmenu/profiles.h"

#include "log/log.h"
#include "logic/profile.h"
#include "mainmenu/createprofile.h"
#include "mainmenu/dialogbuttons.h"
#include "mainmenu/playerprofiles.h"
#include "math/convert.h"
#include "resource/resourcemanager.h"
#include "system/gui/guibutton.h"
#include "system/gui/guilist.h"
#include "system/gui/guitext.h"
#include "xml/xml.h"

namespace {

const char* const kLayoutFile = "mainmenu/profiles.xml";

// The pattern with its first "%s" replaced by the name. The name is never
// read as a format, and the pattern's other '%' stay as written.
WString withName(const WString& pattern, const WString& name) {
  // Example: the pattern "100% %s?" with the name "Ann" gives "100% Ann?"; a pattern without "%s"
  // comes back unchanged.
  const std::size_t at = pattern.find(L"%s");
  if (at == WString::npos) return pattern;
  return pattern.substr(0, at) + name + pattern.substr(at + 2);
}

}  // namespace

cProfiles::cProfiles() {
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  m_layout = resources ? resources->getXML(kLayoutFile) : nullptr;
  // Without the layout no widget is made and m_list stays null, so fillList and getSelectedName
  // return at once.
  if (!m_layout) {
    Engine::logMessage("(EE) Can't open %s", kLayoutFile);
    return;
  }
  loadLayout(m_layout);
  Engine::iXML* list = nullptr;
  m_layout->getChild("list", list);
  m_list = new guiList(kList, list);
  addWidget(m_list);
  m_new = new guiButton(kNew, m_layout, "btnnew");
  addWidget(m_new);
  m_delete = new guiButton(kDelete, m_layout, "btndelete");
  addWidget(m_delete);
  addWidget(new guiButton(kOk, m_layout, "btnok"));
}

cProfiles::~cProfiles() {
  // The confirmation was built from an element of the layout, so the child dialogs go before the
  // layout is released.
  m_confirmation.reset();
  m_create.reset();
  if (m_layout) m_layout->release();
}

void cProfiles::setVisible(Bool visible) {
  cDialog::setVisible(visible);
  if (visible) fillList();
}

void cProfiles::fillList() {
  m_names.clear();
  // m_list is only made once the layout has loaded, so m_layout is valid past this check.
  if (!m_list) return;
  m_list->clear();
  Engine::iXML* list = nullptr;
  Engine::iXML* item = nullptr;
  if (m_layout->getChild("list", list)) list->getChild("item", item);
  const Engine::cProfile* profile = Engine::cProfile::instance();
  const String current = profile ? profile->getUserName() : String();
  UInt selected = guiList::kNoSelection;
  for (const String& name : cPlayerProfiles::names()) {
    auto* row = new guiButton(static_cast<Int>(m_names.size()) + 1, item);
    row->setCaption(utf8ToWide(name), 0);
    m_list->addItem(row);
    // The index is taken before the push, so it is the row's 0-based place: with players A and B
    // and B current, B's row has id 2 and selection 1.
    if (selected == guiList::kNoSelection && name == current) selected = static_cast<UInt>(m_names.size());
    m_names.push_back(name);
  }
  m_list->setOrigin(m_origin);
  m_list->m_selected = selected;
  m_list->scrollToSelection();
}

String cProfiles::getSelectedName() const {
  // No selection, or an index past the names, gives the empty name, which the callers treat as
  // nobody.
  if (!m_list || m_list->m_selected >= m_names.size()) return String();
  return m_names[m_list->m_selected];
}

void cProfiles::draw() {
  cDialog::draw();
  if (m_create) m_create->draw();
  if (m_confirmation) m_confirmation->draw();
}

Bool cProfiles::update(Float dt) {
  // Without its buttons nothing could ever close it.
  if (!canAnswerDialog(*this)) return true;
  if (m_create && m_create->isVisible()) {
    if (m_create->update(dt)) {
      fillList();
      m_create.reset();
    }
    return false;
  }
  if (m_confirmation) {
    // Until the confirmation answers, the list is not updated, so the name removed is the one the
    // confirmation shows.
    if (!m_confirmation->update(dt)) return false;
    if (m_confirmation->getResult() == kDialogLeftButton) {
      cPlayerProfiles::remove(getSelectedName());
      fillList();
    }
    m_confirmation.reset();
    return false;
  }
  // The buttons are enabled afresh each frame, before the dialog's own update, from the current
  // selection and count.
  if (m_delete) m_delete->setEnabled(!getSelectedName().empty());
  if (m_new) m_new->setEnabled(m_names.size() < kMaxPlayers);
  for (guiButton* button : {m_delete, m_new})
    if (button) button->updateSprite();
  if (!cDialog::update(dt)) return false;
  switch (m_result) {
    case kNew:
      m_create = std::make_unique<cCreateProfile>(true);
      m_create->setVisible(true);
      return false;
    case kDelete:
      openDeleteConfirmation();
      return false;
    case kOk: {
      const String name = getSelectedName();
      // OK with no row selected closes the list without changing the player.
      if (!name.empty()) cPlayerProfiles::choose(name);
      return true;
    }
    default:
      return true;
  }
}

void cProfiles::openDeleteConfirmation() {
  const String name = getSelectedName();
  Engine::iXML* element = nullptr;
  if (name.empty() || !m_layout->getChild("delete_confirmation", element)) return;
  m_confirmation = std::make_unique<cDialog>(element);
  if (!canAnswerDialog(*m_confirmation)) {
    m_confirmation.reset();
    return;
  }
  Engine::iXML* confirm = nullptr;
  if (element->getChild("confirm", confirm)) {
    auto* text = new guiText(0, confirm);
    text->setText(withName(text->getText(), utf8ToWide(name)));
    m_confirmation->addWidget(text);
  }
  cPlayerProfiles::showSaveNote(*m_confirmation, L"profile.delete_note", L"profile.delete_note_unsaved");
  m_confirmation->setVisible(true);
}
