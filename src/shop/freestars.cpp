/*
 * Builds the free-stars dialog from its layout and pays for actions once the profile shows them
 * done. The constructor adds the money counter, the list and one row for each recognised
 * get_buttons child; addRow binds each row id to a handler, its stars and its profile flag in
 * m_actions. Each update first checks that the dialog can be closed, refreshes the counter, pays
 * and disables any waiting row whose flag has become set, then handles the close button and
 * finally runs the handler of the clicked row.
 */
#include "shop/freestars.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "common/gamestate.h"
#include "common/gui/ratemereminder.h"
#include "log/log.h"
#include "math/convert.h"
#include "resource/resourcemanager.h"
#include "system/gui/animatedtext.h"
#include "system/gui/guibutton.h"
#include "system/gui/guilist.h"
#include "xml/xml.h"

namespace {

const char* const kLayoutFile = "shop/freestars.xml";

Int stars() { return g_game_state ? g_game_state->m_stars : 0; }

// An empty key, as the first table entry has, always reads as 0.
Int progressInt(const String& key) { return g_game_state && !key.empty() ? g_game_state->getInt(key.c_str(), 0) : 0; }

// Shown disabled, and never pays again.
void disable(guiButton& button) {
  button.setEnabled(false);
  button.setPressed(false);
}

}  // namespace

cFreeStars::cFreeStars() {
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  Engine::cXML* document = resources ? resources->getXML(kLayoutFile) : nullptr;
  if (!document) return;
  loadLayout(document);
  m_money = new cAnimatedText(0, document, "info_money");
  m_money->setValue(stars(), true);
  addWidget(m_money);
  Engine::iXML* list = nullptr;
  if (document->getChild("list", list) && list) {
    m_list = new guiList(0, list);
    addWidget(m_list);
  }
  Engine::iXML* rows = nullptr;
  if (document->getChild("get_buttons", rows) && rows) {
    if (!m_list) Engine::logMessage("(WW) '%s' has rows but no list; the rows are left out.", kLayoutFile);
    // Rows are read only when a list exists to hold them; row k gets id kFirstRow + k, so children
    // that are skipped leave gaps in the ids.
    const UInt count = m_list ? rows->getChildCount() : 0;
    for (UInt k = 0; k < count; ++k) {
      Engine::iXML* row = nullptr;
      if (rows->getChildAt(k, row, nullptr) && row) addRow(kFirstRow + static_cast<Int>(k), row);
    }
  }
  document->release();
}

cFreeStars::~cFreeStars() = default;

void cFreeStars::addRow(Int id, Engine::iXML* row) {
  String action;
  fromString(action, row->getAttribute(L"action"));
  // Lower-cased so that the action attribute matches in any case.
  std::transform(action.begin(), action.end(), action.begin(),
                 [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
  struct Known {
    const char* action;
    Handler handler;
    const char* flag;
    const char* stars_key;  // where the row's stars are kept instead of paid
  };
  static const Known kKnown[] = {
      {"tapjoy", &cFreeStars::onTapjoy, "", nullptr},
      {"rateme", &cFreeStars::onRateMe, "remindme_never_show", nullptr},
      {"facebook", &cFreeStars::onFacebook, "is_facebooked", nullptr},
      {"twitter", &cFreeStars::onTwitter, "is_twitted", nullptr},
      {"tellafriend", &cFreeStars::onTellAFriend, "is_tellafriend", "tellafriend_stars"},
      {"subscribe", &cFreeStars::onSubscribe, "is_subscribed", "subscribe_stars"},
  };
  const auto known = std::find_if(std::begin(kKnown), std::end(kKnown),
                                  [&action](const Known& k) { return action == k.action; });
  if (known == std::end(kKnown)) {
    Engine::logMessage("(WW) Unrecognized button action: %s", action.c_str());
    return;
  }
  auto* button = new guiButton(id, row);
  Action entry;
  fromString(entry.stars, row->getAttribute(L"stars"));
  // The caption shows the row's stars before a stars_key moves them to the profile below.
  button->setCaption(std::to_wstring(entry.stars), 1);
  m_list->addItem(button);
  entry.handler = known->handler;
  entry.flag = known->flag;
  // A row waits to pay only while its flag is unset; a row whose flag is already set is disabled,
  // and a row without a flag keeps a null button and never pays through update.
  if (!entry.flag.empty()) {
    if (progressInt(entry.flag) != 0)
      disable(*button);
    else
      entry.button = button;
  }
  // The entry then holds 0 stars, so setting the flag later only disables the row here.
  if (known->stars_key) {
    if (g_game_state) g_game_state->setInt(known->stars_key, entry.stars);
    entry.stars = 0;
  }
  m_actions[id] = entry;
}

guiButton* cFreeStars::payingButton(Int row) const {
  const auto it = m_actions.find(row);
  return it == m_actions.end() ? nullptr : it->second.button;
}

Bool cFreeStars::hasWayOut() const {
  auto* close = dynamic_cast<guiButton*>(findWidget(kDialogLeftButton));
  return close && close->getOutSprite();
}

Bool cFreeStars::update(Float dt) {
  if (!hasWayOut()) {
    Engine::logMessage("(EE) '%s' gives the free stars no button that closes them; they close.", kLayoutFile);
    return true;
  }
  if (m_money) m_money->setValue(stars(), false);
  for (auto& [id, action] : m_actions) {
    // A row worth 5 stars whose flag turns nonzero adds 5 stars once; clearing its button stops it
    // from paying again.
    if (!action.button || progressInt(action.flag) == 0) continue;
    if (g_game_state) g_game_state->addStars(action.stars);
    disable(*action.button);
    action.button = nullptr;
  }
  // Closing takes priority over a row click in the same frame.
  if (cDialog::update(dt) && getResult() == kDialogLeftButton) return true;
  const Int clicked = m_list ? m_list->getClickedId() : 0;
  const auto it = m_actions.find(clicked);
  // Ids below kFirstRow and ids without an entry are ignored; otherwise the row's stored member
  // pointer is called on this dialog.
  if (clicked >= kFirstRow && it != m_actions.end()) (this->*it->second.handler)();
  return false;
}

void cFreeStars::onTapjoy() { Engine::logMessage("--- Tapjoy ---"); }

void cFreeStars::onRateMe() {
  Engine::logMessage("--- RateMe ---");
  // Shows the rate-me reminder only when one exists.
  if (g_rate_me) g_rate_me->setVisible(true);
}

void cFreeStars::onFacebook() { Engine::logMessage("--- Facebook ---"); }

void cFreeStars::onTwitter() { Engine::logMessage("--- Twitter ---"); }

void cFreeStars::onTellAFriend() { Engine::logMessage("--- TellAFriend ---"); }

void cFreeStars::onSubscribe() { Engine::logMessage("--- Subscribe ---"); }
