#pragma once
// The banners at the end of a battle, shown one after the other over the
// field: after a win "mission over", then "management" (the after-mission
// handling of the towers); a lost battle queues none. Each banner fades in,
// stays and fades out, then the next one comes; holding the pointer ends
// the current banner at once (it fades out) and drops the next. It also
// keeps the battle's result for the battlefield (3 won, 6 lost) until the
// outcome's dialog opens.
//
// States: 0 idle, 1 fading in, 2 shown, 3 fading out. The queue is taken
// from the back.
//
// "game/collect_hero_towers.xml": time_up, time_down, timeout (seconds, 1
// each); banners mission_over, game_over and management (see cBanner).
// Without the file the states and timers still run and nothing is drawn.
#include <deque>
#include <memory>

#include "core/types.h"

class guiManager;

class cCollectHeroTowers {
 public:
  enum State : Int { kIdle = 0, kFadingIn = 1, kShown = 2, kFadingOut = 3 };
  enum Kind : Int { kMissionOver = 0, kGameOver = 1, kManagement = 2 };

  cCollectHeroTowers();
  virtual ~cCollectHeroTowers();
  cCollectHeroTowers(const cCollectHeroTowers&) = delete;
  cCollectHeroTowers& operator=(const cCollectHeroTowers&) = delete;

  // A battle ended: after a win, mission over then management.
  void start(Bool lost);
  void update(Float dt);
  // Screen space, while a banner shows.
  void draw();
  Bool isShowing() const { return m_state != kIdle; }
  // Ends the current banner at once and drops the next one queued.
  void hide();
  // The next queued banner fades in; nothing when none is queued.
  void showNext();

  void setResult(Int result) { m_result = result; }
  Int getResult() const { return m_result; }
  Int getState() const { return m_state; }
  Float getTimer() const { return m_timer; }
  const std::deque<Int>& getQueue() const { return m_queue; }
  guiManager& getBanners() const { return *m_banners; }

 private:
  void dropLast();

  Int m_state = kIdle;
  std::deque<Int> m_queue;
  Float m_timer = 0.0f;
  Float m_time_up = 1.0f;
  Float m_time_down = 1.0f;
  Float m_show_time = 1.0f;
  std::unique_ptr<guiManager> m_banners;
  Int m_result = 0;
};
