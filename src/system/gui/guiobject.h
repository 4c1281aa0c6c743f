#pragma once
// The base of every widget: an id the owner looks it up by (0 for widgets
// never looked up), visibility, enabled and hover flags, a colour and the
// origin its owner adds to every position (dialog centring, list scrolling,
// sliding). The widget manager (guimanager.h) owns widgets, draws them and
// feeds them the pointer through hitTest, setHover, drag and setPressed.
#include "core/types.h"
#include "math/vector2.h"

class guiObject {
 public:
  explicit guiObject(Int id) : m_id(id) {}
  virtual ~guiObject() = default;
  guiObject(const guiObject&) = delete;
  guiObject& operator=(const guiObject&) = delete;

  virtual void draw() = 0;
  virtual void update(Float dt) { (void)dt; }
  // The owning dialog was shown or hidden.
  virtual void activate() {}
  virtual void deactivate() {}
  virtual void reset() {}
  virtual Bool isFinished() { return true; }
  virtual Bool hitTest(const Vector2& point) {
    (void)point;
    return false;
  }
  // True when this change completes a click.
  virtual Bool setPressed(Bool pressed) {
    (void)pressed;
    return false;
  }
  // Widgets that show hover store it; the base does not.
  virtual void setHover(Bool hover) { (void)hover; }
  virtual void drag(const Vector2& point) { (void)point; }
  // ARGB.
  virtual void setColor(UInt argb) { m_color = argb; }
  virtual void setOrigin(const Vector2& origin) { m_origin = origin; }
  virtual void setPosition(const Vector2& position) = 0;

  Int getId() const { return m_id; }
  void setId(Int id) { m_id = id; }
  Bool isVisible() const { return m_visible; }
  // Only the flag; the manager's setVisible also drops the capture.
  void setVisible(Bool visible) { m_visible = visible; }
  Bool isEnabled() const { return m_enabled; }
  void setEnabled(Bool enabled) { m_enabled = enabled; }
  Bool isHover() const { return m_hover; }
  UInt getColor() const { return m_color; }
  const Vector2& getOrigin() const { return m_origin; }

 protected:
  Int m_id;
  // An invisible widget is updated but neither drawn nor hit.
  Bool m_visible = true;
  // A disabled widget still takes the pointer, so nothing under it is hit,
  // but it is never hovered, dragged or pressed.
  Bool m_enabled = true;
  Bool m_hover = false;
  UInt m_color = 0xFFFFFFFFu;
  Vector2 m_origin;
};
