#pragma once
// A row proxy that gives any widget a fixed row rectangle for hit-testing
// and reports a click on every press or release change, so a list selects
// the row at once. It takes the wrapped widget's id and owns it.
#include <memory>

#include "system/gui/guiobject.h"

class guiListItem : public guiObject {
 public:
  guiListItem(std::unique_ptr<guiObject> widget, const Vector2& size);

  void draw() override { m_widget->draw(); }
  void update(Float dt) override { m_widget->update(dt); }
  void activate() override { m_widget->activate(); }
  void deactivate() override { m_widget->deactivate(); }
  void reset() override { m_widget->reset(); }
  Bool isFinished() override { return m_widget->isFinished(); }
  // The row rectangle at its position plus the origin, in whole pixels.
  Bool hitTest(const Vector2& point) override;
  // The wrapped widget is not pressed.
  Bool setPressed(Bool pressed) override;
  void setHover(Bool hover) override { m_widget->setHover(hover); }
  void drag(const Vector2& point) override { m_widget->drag(point); }
  void setColor(UInt argb) override;
  void setOrigin(const Vector2& origin) override;
  void setPosition(const Vector2& position) override;

  guiObject& widget() const { return *m_widget; }

 private:
  std::unique_ptr<guiObject> m_widget;
  Vector2 m_size;
  Vector2 m_position;
};
