/*
 * Builds the player-creation dialog from its layout and runs it each frame. Update serves the
 * exists message first while it shows. Otherwise it checks the typed name to enable OK, then lets
 * the dialog report a click and acts on it. OK hands the name and difficulty to the player list,
 * and a taken name reopens the message instead of closing.
 */
#include "mainmenu/createprofile.h"

#include "log/log.h"
#include "logic/player_name.h"
#include "mainmenu/dialogbuttons.h"
#include "mainmenu/playerprofiles.h"
#include "math/convert.h"
#include "resource/resourcemanager.h"
#include "system/gui/guicheckbox.h"
#include "system/gui/guieditbox.h"
#include "xml/xml.h"

namespace {

const char* const kLayoutFile = "mainmenu/profile_create.xml";

}  // namespace

cCreateProfile::cCreateProfile(Bool with_close) {
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  Engine::cXML* layout = resources ? resources->getXML(kLayoutFile) : nullptr;
  if (!layout) {
    Engine::logMessage("(EE) Can't open %s", kLayoutFile);
    // Returning early leaves every widget pointer null, and the null checks in the other methods
    // keep such a dialog inert.
    return;
  }
  loadLayout(layout);
  m_ok = new guiButton(kOk, layout, "btnok");
  addWidget(m_ok);
  if (with_close) addWidget(new guiButton(kClose, layout, "btnclose"));
  m_edit_box = new guiEditBox(kEditBox, layout, "editbox");
  addWidget(m_edit_box);
  m_easy = new guiCheckBox(kEasy, layout, "btneasy");
  addWidget(m_easy);
  m_hard = new guiCheckBox(kHard, layout, "btnhard");
  addWidget(m_hard);
  // Without its layout the message could never be closed: then a taken
  // name only keeps OK from working.
  Engine::iXML* message = nullptr;
  if (layout->getChild("exists_message", message)) m_exists_message = std::make_unique<cDialog>(message);
  if (m_exists_message && !canAnswerDialog(*m_exists_message)) m_exists_message.reset();
  setDifficulty(kEasyDifficulty);
  layout->release();
}

cCreateProfile::~cCreateProfile() = default;

void cCreateProfile::setDifficulty(Int difficulty) {
  m_difficulty = difficulty;
  // The two boxes act as one choice: kEasyDifficulty checks only easy, kHardDifficulty only hard,
  // and any other value unchecks both.
  if (m_easy) m_easy->setChecked(difficulty == kEasyDifficulty);
  if (m_hard) m_hard->setChecked(difficulty == kHardDifficulty);
}

Bool cCreateProfile::isOkEnabled() const { return m_ok && m_ok->isEnabled(); }

void cCreateProfile::draw() {
  cDialog::draw();
  if (m_exists_message && m_exists_message->isVisible()) m_exists_message->draw();
}

Bool cCreateProfile::update(Float dt) {
  if (m_exists_message && m_exists_message->isVisible()) {
    if (m_exists_message->update(dt)) m_exists_message->setVisible(false);
    // While the message shows, the dialog itself gets no update, so no click reaches its widgets.
    return false;
  }
  if (m_ok) {
    const WString name = m_edit_box ? m_edit_box->getTypedText() : WString();
    // Checked on every frame, so OK follows each keystroke; the sprite refresh shows the enabled
    // or disabled look at once.
    m_ok->setEnabled(Engine::isPlayerName(name));
    m_ok->updateSprite();
  }
  if (!cDialog::update(dt)) return false;
  switch (m_result) {
    case kClose:
      return true;
    case kOk:
      return createPlayer();
    case kEasy:
    case kHard:
      // The check boxes' ids equal the difficulty values (kEasy 1, kHard 2), so the clicked id is
      // stored as the difficulty.
      setDifficulty(m_result);
      return false;
    default:
      return false;
  }
}

Bool cCreateProfile::createPlayer() {
  const String name = wideToUtf8(m_edit_box->getTypedText());
  if (cPlayerProfiles::create(name, m_difficulty == kHardDifficulty ? 1 : 0)) return true;
  if (m_exists_message) m_exists_message->setVisible(true);
  return false;
}
