/*
 * Loads the dialog layout, builds the scrolling list from its list element (none when the layout
 * or that element is missing), then adds one row per notification item. update lets the dialog run
 * only while a usable closing button exists.
 */
#include "mainmenu/achievements.h"

#include "common/gamestate.h"
#include "log/log.h"
#include "mainmenu/achievement.h"
#include "math/mathutil.h"
#include "resource/resourcemanager.h"
#include "system/gui/guibutton.h"
#include "system/gui/guilist.h"
#include "xml/xml.h"

namespace {

const char* const kLayoutFile = "mainmenu/achievements.xml";

Engine::cXML* loadDocument(const char* name) {
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  return resources ? resources->getXML(name) : nullptr;
}

}  // namespace

cAchievements::cAchievements() {
  Engine::cXML* layout = loadDocument(kLayoutFile);
  if (layout) loadLayout(layout);
  Engine::iXML* list = nullptr;
  // A failed lookup is treated as having no list element.
  if (layout && !layout->getChild("list", list)) list = nullptr;
  m_list = new guiList(0, list);
  addWidget(m_list);
  // The layout is released only after the list has been built from it.
  if (layout) layout->release();
  addRows();
}

cAchievements::~cAchievements() = default;

void cAchievements::addRows() {
  Engine::cXML* notifications = loadDocument("common/notifications.xml");
  if (!notifications) return;
  Engine::iXML* items = nullptr;
  if (notifications->getChild("items", items) && items) {
    // Without a game state the mask is 0 and every row is dimmed.
    const Int mask = g_game_state ? g_game_state->getInt("notification_already_shown", 0) : 0;
    // The row width is the width of the list's clip rectangle, saturated to an Int.
    const Int width = saturateToInt(m_list->getClip().right - m_list->getClip().left);
    const UInt count = items->getChildCount();
    for (UInt i = 0; i < count; ++i) {
      Engine::iXML* item = nullptr;
      if (!items->getChildAt(i, item, nullptr) || !item) continue;
      // Items beyond the mask's bits were never marked.
      const Bool earned = i < 31 && (mask & (1 << i)) != 0;
      // Row ids count from 1 in item order.
      m_list->addItem(new cAchievement(static_cast<Int>(i) + 1, item, width, earned));
    }
  }
  notifications->release();
}

Bool cAchievements::update(Float dt) {
  auto* close = dynamic_cast<guiButton*>(findWidget(kDialogLeftButton));
  // The closing button must be a guiButton with an out sprite. Otherwise the dialog reports itself
  // done, so the menu removes it.
  if (!close || !close->getOutSprite()) {
    Engine::logMessage("(EE) '%s' gives the achievements no button that closes them; they close.", kLayoutFile);
    return true;
  }
  return cDialog::update(dt);
}
