#pragma once
// The game-wide hints: a fixed list read from "common/tooltip.xml", each
// shown at most once per profile ("is_tip_%d_shown") in a balloon pointing
// at a spot on the screen. Game code queues a hint by its index with the
// point; hints show one at a time in queue order. A tap (a release after a
// press) dismisses the hint once it has been on screen for
// required_timeout seconds, and marks it seen. A blocking hint stops the
// current screen's update while it shows. A change of screen size drops the
// queue and hides the hint without marking it.
//
// File: root required_timeout; child background (the balloon, see
// tooltipback.h); child tips, one element per hint in child order: text (a
// string-table key), width (the balloon's), position (the default point),
// delta.
#include <deque>
#include <memory>
#include <vector>

#include "core/types.h"
#include "math/vector2.h"
#include "system/countdown.h"
#include "system/gui/guimanager.h"

class cToolTipBack;

class cToolTip {
 public:
  struct Tip {
    Bool shown = false;
    WString text;
    Float width = 0.0f;
    Vector2 position;
    Vector2 delta;
  };

  // Reads the file and every hint's flag from the current profile.
  cToolTip();
  virtual ~cToolTip();
  cToolTip(const cToolTip&) = delete;
  cToolTip& operator=(const cToolTip&) = delete;

  // Nothing for an index out of range or a hint already seen (see
  // willShow); a hint may wait in the queue more than once before it first
  // shows.
  void queueTip(UInt tip, const Vector2& point, Bool blocking);
  void queueTipAtDefault(UInt tip, Bool blocking);
  // Drops the first waiting request for the hint; the hint on screen is
  // dismissed (and marked) at the next update.
  void cancelTip(Int tip);
  // Drops every waiting request and hides the hint on screen without
  // marking it, as a change of screen size does.
  void clear();
  // False for every index when no hint exists.
  Bool isTipShown(UInt tip) const;
  // Whether a request for the hint would be taken: it exists and has not
  // been seen. Callers that act around a hint (pausing for it) ask this.
  Bool willShow(UInt tip) const;
  // True while a blocking hint is on screen.
  Bool update(Float dt);
  void draw();
  // Every hint's flag again from the profile (loaded or reset).
  void loadShownFlags();

  Bool isShowing() const { return m_showing; }
  UInt getTipCount() const { return static_cast<UInt>(m_tips.size()); }
  UInt getQueueLength() const { return static_cast<UInt>(m_queue.size()); }
  const Tip& getTip(UInt tip) const { return m_tips.at(tip); }
  cToolTipBack* balloon() const { return m_back; }

 private:
  struct Request {
    UInt tip = 0;
    Vector2 point;
    Bool blocking = false;
  };

  void dismiss();

  Bool m_showing = false;
  Bool m_blocking = true;
  Bool m_was_down = false;
  Bool m_dismiss = false;
  std::unique_ptr<guiManager> m_manager;
  cToolTipBack* m_back = nullptr;
  std::vector<Tip> m_tips;
  std::deque<Request> m_queue;
  std::unique_ptr<cCountDown> m_timeout;
};

// The game-wide hints; the application creates them when the splash is left.
extern cToolTip* g_tool_tip;
