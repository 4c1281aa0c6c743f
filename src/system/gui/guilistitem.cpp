/*
 * Forwards a wrapped widget's drawing, colour, origin and position, but answers hit tests from its
 * own fixed row rectangle and reports every press change as a click.
 */
#include "system/gui/guilistitem.h"

#include "math/mathutil.h"
#include "math/rect.h"

// The base is built first, so the id is read from the widget before it is moved into m_widget.
guiListItem::guiListItem(std::unique_ptr<guiObject> widget, const Vector2& size)
    : guiObject(widget->getId()), m_widget(std::move(widget)), m_size(size) {}

Bool guiListItem::hitTest(const Vector2& point) {
  Rect row;
  // Position plus origin, each saturated to Int: position (0, 120), origin (10, -40) and size 300
  // by 60 give a row starting at (10, 80) that is 300 by 60.
  row.fromOriginSize(Point(saturateToInt(m_position.x + m_origin.x), saturateToInt(m_position.y + m_origin.y)),
                     saturateToInt(m_size.x), saturateToInt(m_size.y));
  return row.contains(point);
}

Bool guiListItem::setPressed(Bool pressed) {
  (void)pressed;
  // Both press and release count as a completed click, so the manager reports the row on the press
  // frame.
  return true;
}

void guiListItem::setColor(UInt argb) {
  guiObject::setColor(argb);
  m_widget->setColor(argb);
}

void guiListItem::setOrigin(const Vector2& origin) {
  guiObject::setOrigin(origin);
  m_widget->setOrigin(origin);
}

void guiListItem::setPosition(const Vector2& position) {
  m_position = position;
  m_widget->setPosition(position);
}
