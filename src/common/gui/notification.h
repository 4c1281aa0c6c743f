#pragma once
// Short messages (an image, a title, a text) that slide in from the top
// edge, stay a while and slide out. Each is queued at most once per profile
// (a bit of the mask "notification_already_shown"); queued messages show one
// at a time. The thirteenth distinct message queued brings the fourteenth
// (every other achievement earned) after it. The progress store owns the one
// instance and loads and saves its mask with the profile.
//
// File "common/notifications.xml": root idle_time (2 s), speed, start and
// target (only their y: the slide), child background (left, middle, right),
// child items with one element per message, in child order: width (400),
// image, title, message, positioned from the message's left edge.
#include <deque>
#include <memory>

#include "core/types.h"
#include "math/vector2.h"
#include "system/gui/guimanager.h"

namespace Engine {
class iXML;
}
class cGameState;
class cNotificationBack;

class cNotification {
 public:
  // The message indices the game asks for.
  static constexpr Int kMessageCount = 14;
  // Every message but the last (bits 0 to 12), and all of them.
  static constexpr Int kAllButLast = 8191;
  static constexpr Int kAll = 16383;

  enum State : Int { kIdle = 0, kSlidingIn = 1, kStaying = 2, kSlidingOut = 3 };
  enum WidgetId : Int { kBackground = 0, kImage = 1, kTitle = 2, kMessage = 3 };

  explicit cNotification(cGameState& progress);
  virtual ~cNotification();
  cNotification(const cNotification&) = delete;
  cNotification& operator=(const cNotification&) = delete;

  // Queues message index modulo the count, unless this profile had it;
  // nothing when no message exists.
  void show(Int index);
  // Drops the messages still waiting (the one on screen goes on); they stay
  // marked as shown.
  void clearQueue() { m_queue.clear(); }
  void update(Float dt);
  void draw();
  void loadShownFlags();
  void saveShownFlags();

  Int getState() const { return m_state; }
  Int getShownMask() const { return m_shown_mask; }
  Int getItemCount() const { return m_item_count; }
  const Vector2& getPosition() const { return m_position; }
  UInt getQueueLength() const { return static_cast<UInt>(m_queue.size()); }
  guiManager& manager() { return *m_manager; }

 private:
  void startNext();
  void placeManager();

  cGameState& m_progress;
  Engine::iXML* m_items = nullptr;
  Int m_item_count = 0;
  Int m_shown_mask = 0;
  Int m_state = kIdle;
  Float m_timer = 0.0f;
  Float m_idle_time = 2.0f;
  Vector2 m_speed;
  Vector2 m_start;
  Vector2 m_target;
  Vector2 m_position;
  std::unique_ptr<guiManager> m_manager;
  std::deque<Int> m_queue;
  cNotificationBack* m_back = nullptr;
};
