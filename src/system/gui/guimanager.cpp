/*
 * Keeps the owned widgets in a vector of unique pointers, draws them in list order and runs the
 * pointer protocol in update, reading touch 0 once per frame. m_active holds the captured widget,
 * m_pressed whether the pointer was held on the previous frame, and m_pointer its last held
 * position. detach, clear, setVisible, deactivate and reset clear m_active, so it never outlives
 * or keeps a widget that is gone or hidden.
 */
#include "system/gui/guimanager.h"

#include <algorithm>

#include "input/cinput.h"
#include "system/gfxrenderer.h"

namespace {

// Touch 0 of the engine's emulation: held while the left button is down.
Bool readPointer(Vector2& position) {
  // The dynamic_cast gives null when the input instance is of another class; then held is false
  // and nothing is pressed.
  auto* input = dynamic_cast<Engine::cInput*>(Engine::iInput::instance());
  return input && input->getTouchPosition(0, &position);
}

}  // namespace

guiManager::~guiManager() { clear(); }

void guiManager::add(guiObject* widget) {
  if (widget) m_widgets.emplace_back(widget);
}

guiObject* guiManager::findById(Int id) const {
  for (const auto& widget : m_widgets)
    if (widget->getId() == id) return widget.get();
  return nullptr;
}

guiObject* guiManager::detach(Int id) {
  guiObject* widget = findById(id);
  // The lookup takes the first widget with the id, and that very pointer is unlinked and handed
  // back.
  return widget && detach(widget) ? widget : nullptr;
}

Bool guiManager::detach(const guiObject* widget) {
  auto it = std::find_if(m_widgets.begin(), m_widgets.end(), [widget](const auto& w) { return w.get() == widget; });
  if (it == m_widgets.end()) return false;
  // Capture is dropped first, so m_active cannot point at a widget the caller may delete.
  if (m_active == widget) m_active = nullptr;
  // The unique_ptr gives up ownership before erase, so erasing does not delete the widget now
  // owned by the caller.
  it->release();
  m_widgets.erase(it);
  return true;
}

void guiManager::remove(Int id) { delete detach(id); }

void guiManager::clear() {
  m_active = nullptr;
  m_pressed = false;
  // In list order, each gone before the next is deleted.
  for (auto& widget : m_widgets) widget.reset();
  m_widgets.clear();
}

Bool guiManager::insideClip(const Vector2& point) const {
  return point.x >= m_clip.left && point.x < m_clip.right && point.y >= m_clip.top && point.y < m_clip.bottom;
}

Int guiManager::update(Float dt, Bool* captured) {
  Vector2 position;
  const Bool held = readPointer(position);
  // On a release frame the old position is kept, so the release is tested at the last held point.
  if (held) m_pointer = position;
  Int result = 0;
  for (auto it = m_widgets.rbegin(); it != m_widgets.rend(); ++it) {
    guiObject* widget = it->get();
    widget->update(dt);
    // The clip tests the pointer, not the widget: outside it every widget is still updated but
    // none is hit or unhovered.
    if (m_clip_enabled && !insideClip(m_pointer)) continue;
    if (!widget->isVisible()) continue;
    // While one widget holds the capture, every other widget loses its hover and is skipped.
    if (m_active && m_active != widget) {
      widget->setHover(false);
      continue;
    }
    if (!widget->hitTest(m_pointer)) {
      widget->setHover(false);
      continue;
    }
    // The first hit in this backward pass is the topmost; it captures even when disabled, so lower
    // widgets fail the test above.
    m_active = widget;
    if (!widget->isEnabled()) continue;
    widget->setHover(true);
    if (held) widget->drag(m_pointer);
    // Only on a change of held state and only for the first reporter: on a press frame held is
    // true and m_pressed false, and on the next release frame setPressed(false) returning true
    // gives that widget's id.
    if (held != m_pressed && result == 0 && widget->setPressed(held)) result = widget->getId();
  }
  if (captured) *captured = m_active != nullptr;
  if (held) {
    m_pressed = true;
  } else {
    // Capture ends only after the pass, so the captured widget has already seen its
    // setPressed(false).
    if (m_active) m_active->setHover(false);
    m_active = nullptr;
    m_pressed = false;
  }
  return result;
}

void guiManager::draw() {
  for (const auto& widget : m_widgets) {
    if (!widget->isVisible()) continue;
    // Each widget is a piece of the interface: what the field drew takes
    // none of its room, and the widgets before it only their share.
    const gfxRenderer::InterfacePiece piece;
    widget->draw();
  }
}

void guiManager::setOrigin(const Vector2& origin) {
  for (const auto& widget : m_widgets) widget->setOrigin(origin);
}

void guiManager::setPosition(Int id, const Vector2& position) {
  if (guiObject* widget = findById(id)) widget->setPosition(position);
}

void guiManager::setVisible(Int id, Bool visible) { setVisible(findById(id), visible); }

void guiManager::setVisible(guiObject* widget, Bool visible) {
  if (!widget) return;
  widget->setVisible(visible);
  if (!visible && widget == m_active) {
    widget->setHover(false);
    m_active = nullptr;
  }
}

void guiManager::setEnabled(Int id, Bool enabled) {
  if (guiObject* widget = findById(id)) widget->setEnabled(enabled);
}

void guiManager::setColor(UInt argb) {
  for (const auto& widget : m_widgets) widget->setColor(argb);
}

void guiManager::activate() {
  for (const auto& widget : m_widgets) widget->activate();
}

void guiManager::deactivate() {
  m_pressed = false;
  m_active = nullptr;
  for (const auto& widget : m_widgets) widget->deactivate();
}

void guiManager::reset() {
  m_pressed = false;
  m_active = nullptr;
  for (const auto& widget : m_widgets) widget->reset();
}

void guiManager::setClipRect(const Rect* rect) {
  // A null rect only switches the flag off; the old rectangle stays but is not tested.
  m_clip_enabled = rect != nullptr;
  if (rect) m_clip = *rect;
}
