/*
 * Loads the message layout once from common/notifications.xml into its own widget manager, then
 * runs one message at a time through four states: idle, sliding in, staying and sliding out. show
 * marks a message in the mask and queues it. update advances the state, starts the next queued
 * message only from idle, and moves the whole manager to the current position. startNext replaces
 * the image, title and message widgets while the background widget, made once, stays. The mask
 * reaches the profile only through loadShownFlags and saveShownFlags.
 */
#include "common/gui/notification.h"

#include "common/gamestate.h"
#include "common/gui/notificationback.h"
#include "log/log.h"
#include "math/convert.h"
#include "resource/resourcemanager.h"
#include "system/gfxrenderer.h"
#include "system/gui/guiimage.h"
#include "system/gui/guitext.h"
#include "xml/xml.h"

namespace {

constexpr const char* kFile = "common/notifications.xml";
constexpr const char* kShownKey = "notification_already_shown";

}  // namespace

// Without the file the four values keep their defaults and m_items stays null, so show queues
// nothing.
cNotification::cNotification(cGameState& progress) : m_progress(progress), m_manager(std::make_unique<guiManager>()) {
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  Engine::iXML* root = resources ? resources->getXML(kFile) : nullptr;
  if (root) {
    fromString(m_idle_time, root->getAttribute(L"idle_time"));
    fromString(m_speed, root->getAttribute(L"speed"));
    fromString(m_start, root->getAttribute(L"start"));
    fromString(m_target, root->getAttribute(L"target"));
  }
  // m_back keeps pointing at the background after the manager gets it, so startNext can set its
  // width for each message.
  m_back = new cNotificationBack(kBackground, root, "background");
  m_manager->add(m_back);
  if (root && root->getChild("items", m_items)) {
    m_item_count = static_cast<Int>(m_items->getChildCount());
    if (m_item_count != kMessageCount)
      Engine::logMessage("(WW) Notifications count (%d) not identical to enums (%d)!", m_item_count, kMessageCount);
  } else {
    m_items = nullptr;
    Engine::logMessage("(WW) items section not found.");
  }
  m_position = m_start;
  placeManager();
}

cNotification::~cNotification() = default;

void cNotification::placeManager() {
  // x counts from the screen's centre: startNext sets it to minus half the width, so a 400-wide
  // message spans 200 either side of the centre.
  m_manager->setOrigin(Vector2(static_cast<Float>(g_screen_width / 2) + m_position.x, m_position.y));
}

void cNotification::show(Int index) {
  // No message to take the index modulo.
  if (m_item_count <= 0) return;
  // The unsigned modulo keeps every index in range: -1 with 14 items becomes 4294967295 % 14 = 3.
  const Int i = static_cast<Int>(static_cast<UInt>(index) % static_cast<UInt>(m_item_count));
  // Messages beyond the mask's bits are queued without being remembered.
  const Int bit = i < 31 ? 1 << i : 0;
  if (m_shown_mask & bit) return;
  m_shown_mask |= bit;
  m_queue.push_back(i);
  // Equal only while bit 13 is still clear; jumping to kAll makes a later show(13) a repeat.
  if (m_shown_mask == kAllButLast) {
    m_shown_mask = kAll;
    m_queue.push_back(kMessageCount - 1);
  }
}

void cNotification::update(Float dt) {
  // Arrival and return are judged by y alone; x moves with speed.x but snaps to the target or
  // start when the slide ends.
  if (m_state != kIdle) {
    m_manager->update(dt);
    if (m_state == kSlidingIn) {
      m_position = Vector2(m_position.x + m_speed.x * dt, m_position.y + m_speed.y * dt);
      if (m_position.y >= m_target.y) {
        m_state = kStaying;
        m_position = m_target;
        // The stay begins here and lasts idle_time, 2 s unless the file sets it.
        m_timer = m_idle_time;
      }
    } else if (m_state == kStaying) {
      m_timer -= dt;
      if (m_timer <= 0.0f) m_state = kSlidingOut;
    } else {
      m_position = Vector2(m_position.x - m_speed.x * dt, m_position.y - m_speed.y * dt);
      if (m_position.y <= m_start.y) {
        m_state = kIdle;
        m_position = m_start;
      }
    }
  }
  // Placing after a new start puts the message at its start x in the same update.
  if (m_state == kIdle && !m_queue.empty()) startNext();
  placeManager();
}

void cNotification::startNext() {
  const Int index = m_queue.front();
  m_queue.pop_front();
  // The old widgets go first, so an item that cannot be found leaves only the background, and the
  // state stays idle.
  for (Int id : {kImage, kTitle, kMessage}) m_manager->remove(id);
  Engine::iXML* item = nullptr;
  if (!m_items || !m_items->getChildAt(static_cast<UInt>(index), item, nullptr) || !item) return;
  m_state = kSlidingIn;
  Int width = 400;
  fromString(width, item->getAttribute(L"width"));
  m_back->setWidth(width);
  const Float left = static_cast<Float>(-(width / 2));
  // All three x values take -width/2, so the message stays centred through the slide: width 401
  // gives -200.
  m_position.x = m_start.x = m_target.x = left;
  m_manager->add(new guiImage(kImage, item, "image"));
  m_manager->add(new guiText(kTitle, item, "title"));
  m_manager->add(new guiText(kMessage, item, "message"));
}

void cNotification::draw() {
  if (m_state != kIdle) m_manager->draw();
}

// Reads 0 when the profile has no mask. It must run before show, or earlier messages queue again.
void cNotification::loadShownFlags() { m_shown_mask = m_progress.getInt(kShownKey, 0); }

void cNotification::saveShownFlags() { m_progress.setInt(kShownKey, m_shown_mask); }
