/*
 * Runs the rate reminder: showing it loads the layout and the rating link anew, and hiding it
 * drops the widgets again. update records the player's answer in the game state and then always
 * hides the dialog.
 */
#include "game/controls/dialogs/rateme.h"

#include "common/gamestate.h"
#include "core/engine.h"
#include "resource/resourcemanager.h"
#include "settings/constants.h"
#include "system/gui/guibutton.h"
#include "xml/xml.h"

void cRateMe::setVisible(Bool visible) {
  if (!visible) {
    cDialog::setVisible(false);
    // The widget manager is released and the loaded flag cleared, so the next show starts from an
    // empty dialog.
    m_manager.reset();
    m_loaded = false;
    return;
  }
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  Engine::cXML* document = resources ? resources->getXML("game/rateme.xml") : nullptr;
  if (document) {
    // The layout is loaded on every show, which is why hiding must first drop the old widgets.
    loadLayout(document);
    addWidget(new guiButton(kNever, document, "btnnever"));
    document->release();
  }
  // Cleared first, so a missing constant leaves an empty link rather than the last one.
  m_link.clear();
  if (Engine::iConstants* constants = Engine::iConstants::instance())
    constants->getWString("game", "RateMeUrl", m_link);
  cDialog::setVisible(true);
}

Bool cRateMe::update(Float dt) {
  if (!cDialog::update(dt)) return false;
  if (g_game_state) {
    switch (m_result) {
      case kDialogLeftButton:
        g_game_state->setInt("remindme_never_show", 1);
        if (Engine::iEngine* engine = Engine::iEngine::instance()) engine->openURL(m_link, false);
        g_game_state->addStars(kStarsForRating);
        break;
      case kDialogRightButton:
        g_game_state->setInt("remindme_missions_cond_3", 0);
        break;
      case kNever:
        g_game_state->setInt("remindme_never_show_by_no", 1);
        break;
      default:
        break;
    }
  }
  // Any answer, and also an unknown id or a missing game state, hides the dialog without recording
  // anything else.
  setVisible(false);
  return true;
}
