#pragma once
// A node of the engine's own interface tree: shown, hidden, faded, enabled
// and disabled, with its state reaching the whole subtree. Views take part in
// the frame tick through the active list, the always list and the fade set,
// and are deleted only through the scavenger.
#include <set>

#include "core/types.h"

namespace Engine {

class iXML;

class cView {
 public:
  explicit cView(cView* parent);
  cView(const cView& other);
  cView& operator=(const cView&) = delete;
  virtual ~cView();

  virtual Bool isControl() { return false; }
  virtual void update() {}
  virtual void updateAlways() {}
  virtual void mark();
  virtual void unmark();
  virtual Bool isMarked() { return m_marked; }
  virtual void addChild(cView* view) { m_children.insert(view); }
  virtual void removeChild(cView* view) { m_children.erase(view); }
  virtual void load(iXML* element);
  virtual void onShow();
  virtual void onHide();
  virtual void onTransparencyChanged();
  virtual void addToActiveList();
  virtual void removeFromActiveList();
  virtual void addToAlwaysList();
  virtual void removeFromAlwaysList();

  void setParent(cView* parent);
  void show();
  void hideNow();
  void fadeIn();
  void fadeOut();
  void fadeOutAndDiscard();
  // One step of a root's fade; a child's fade ends at once (its own
  // transparency is never drawn).
  void updateFade();
  void enable();
  void disable();
  void setAlwaysEnabled();
  void clearAlwaysEnabled();

  Bool isVisible() const { return m_visible && m_parent_visible; }
  Bool isEnabled() const { return m_enabled && m_parent_enabled; }
  Bool isAlwaysEnabled() const { return m_always_enabled && m_parent_always_enabled; }
  Float getEffectiveTransparency() const;
  Float getTransparency() const { return m_transparency; }
  Float getTransparencySpeed() const { return m_transparency_speed; }
  Int getFadeMode() const { return m_fade_mode; }
  cView* getParent() const { return m_parent; }
  const std::set<cView*>& getChildren() const { return m_children; }

  void forEachChild(void (cView::*operation)());
  void forEachChild(void (cView::*operation)(Int), Int argument);
  void forEachDescendant(void (*callback)(cView*));

  void onParentHidden();
  void onParentShown();
  void onParentDisabled();
  void onParentEnabled();
  void onParentAlwaysDisabled();
  void onParentAlwaysEnabled();
  void setMarkedRecursive(Bool marked);

  // Every pointer counts as valid, null included.
  static Bool isValid(const void* pointer);
  static const std::set<cView*>& liveViews();

 protected:
  Float m_transparency = 0.0f;
  Float m_transparency_speed = 3.3f;
  Int m_fade_mode = 0;
  std::set<cView*> m_children;
  cView* m_parent = nullptr;
  Bool m_visible = false;
  Bool m_parent_visible = true;
  Bool m_enabled = false;
  Bool m_parent_enabled = true;
  Bool m_always_enabled = false;
  Bool m_parent_always_enabled = true;
  Bool m_marked = false;

 private:
  void inheritFromParent();
  void finishChildFade();
  void setMarkedRecursiveInt(Int marked) { setMarkedRecursive(marked != 0); }
};

}  // namespace Engine
