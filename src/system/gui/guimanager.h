#pragma once
// The owning, ordered widget list of one screen, dialog or overlay. List
// order is draw order (first added, drawn first); update visits the list
// backwards, so the widget drawn on top gets the pointer first.
//
// The pointer protocol (update, once per frame): the single pointer (the
// left mouse button, through the engine's touch emulation) is read; the
// topmost visible widget under it captures it while it is held and keeps the
// capture until the release, even when the pointer leaves it (it then loses
// its hover; the others stay unhovered). A click is reported by the widget's
// setPressed on the press or release frame, and update returns its id: at
// most one id per frame, 0 for none. With a clip rectangle set, nothing is
// hit while the pointer is outside it.
//
// Lookups by id take the first widget in list order with that id and do
// nothing when none has it.
#include <memory>
#include <vector>

#include "core/types.h"
#include "math/rect.h"
#include "math/vector2.h"
#include "system/gui/guiobject.h"

class guiManager {
 public:
  guiManager() = default;
  virtual ~guiManager();
  guiManager(const guiManager&) = delete;
  guiManager& operator=(const guiManager&) = delete;

  // Appends; the manager owns the widget from now on (null is ignored).
  void add(guiObject* widget);
  void add(std::unique_ptr<guiObject> widget) { add(widget.release()); }
  guiObject* findById(Int id) const;
  // Unlinks without deleting and hands the widget back (null when none).
  guiObject* detach(Int id);
  // Unlinks that very widget; false when it is not in the list.
  Bool detach(const guiObject* widget);
  void remove(Int id);
  void clear();

  // Returns the id clicked this frame (0 none); captured receives whether a
  // widget held the pointer at the end of the widget pass.
  Int update(Float dt, Bool* captured = nullptr);
  void draw();

  void setOrigin(const Vector2& origin);
  void setPosition(Int id, const Vector2& position);
  // Hiding the widget that holds the pointer also drops the capture.
  void setVisible(Int id, Bool visible);
  void setVisible(guiObject* widget, Bool visible);
  void setEnabled(Int id, Bool enabled);
  void setColor(UInt argb);
  void activate();
  void deactivate();
  void reset();
  // Left, top, right, bottom in screen units; null switches clipping off.
  void setClipRect(const Rect* rect);

  Bool empty() const { return m_widgets.empty(); }
  UInt size() const { return static_cast<UInt>(m_widgets.size()); }
  guiObject* at(UInt index) const { return index < m_widgets.size() ? m_widgets[index].get() : nullptr; }
  guiObject* getCaptured() const { return m_active; }

 private:
  Bool insideClip(const Vector2& point) const;

  Bool m_pressed = false;
  guiObject* m_active = nullptr;
  Vector2 m_pointer;
  Rect m_clip;
  Bool m_clip_enabled = false;
  std::vector<std::unique_ptr<guiObject>> m_widgets;
};
