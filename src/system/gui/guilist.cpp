/*
 * A scrolling list. Items are laid out in rows of item_height inside one widget manager that is
 * clipped to the list's window, while a slider in a second manager drives the scroll offset,
 * counted in rows. update copies a changed slider value into m_scroll and lays the rows out again.
 * updateRange shows the slider, and gives it a range, only when the rows overflow the window's
 * height. The list owns removed rows only through the manager's detach.
 */
#include "system/gui/guilist.h"

#include <algorithm>
#include <cmath>

#include "math/convert.h"
#include "math/mathutil.h"
#include "system/gfxrenderer.h"
#include "xml/xml.h"

guiList::guiList(Int id, Engine::iXML* element) : guiObject(id) {
  Engine::iXML* slider_element = nullptr;
  if (element) {
    fromString(m_extents, element->getAttribute(L"extents"));
    fromString(m_item_height, element->getAttribute(L"item_height"));
    fromString(m_list_position, element->getAttribute(L"position"));
    Engine::iXML* highlight = nullptr;
    if (element->getChild("selected_item", highlight)) m_highlight = std::make_unique<guiImage>(0, highlight);
    Engine::iXML* background = nullptr;
    if (element->getChild("slider", slider_element) && slider_element->getChild("bg", background))
      m_slider_manager.add(new guiImage(0, background));
  }
  // The slider is built even without an element, so m_slider is never null.
  m_slider = new guiSlider(0, slider_element);
  m_slider_manager.add(m_slider);
  m_scroll = m_slider->getValue();
  updateRange();
  layout();
  updateClip();
}

void guiList::layout() {
  const Float height = static_cast<Float>(m_item_height);
  for (std::size_t i = 0; i < m_items.size(); ++i)
    m_items[i]->setPosition(Vector2(0.0f, (static_cast<Float>(i) - m_scroll) * height - 1.0f));
  const Vector2 window = m_list_position + m_origin;
  m_item_manager.setOrigin(window);
  m_slider_manager.setOrigin(window);
}

void guiList::updateClip() {
  // Edges are made whole so the clip falls on pixel boundaries.
  const Float left = static_cast<Float>(saturateToInt(m_list_position.x + m_origin.x));
  const Float top = static_cast<Float>(saturateToInt(m_list_position.y + m_origin.y));
  m_clip = Rect(left, top, left + static_cast<Float>(saturateToInt(m_extents.x)),
                top + static_cast<Float>(saturateToInt(m_extents.y)));
  m_item_manager.setClipRect(&m_clip);
}

void guiList::updateRange() {
  const Float count = static_cast<Float>(m_items.size());
  const Float height = static_cast<Float>(m_item_height);
  // Rows of no height never fill the window: such a list does not scroll.
  if (m_item_height == 0 || m_extents.y - count * height > 0.0f) {
    m_slider_manager.setVisible(m_slider, false);
    // Whatever range the layout gave the slider, these rows never scroll.
    m_slider->setRange(0.0f, 0.0f);
    m_slider->setValue(0.0f);
    return;
  }
  m_slider_manager.setVisible(m_slider, true);
  // The range counts the rows that do not fit. Example: window height 100, rows 20 high, 8 rows: 8
  // - 5 gives a range of 0 to 3.
  m_slider->setRange(0.0f, count - std::floor(m_extents.y / height));
}

void guiList::update(Float dt) {
  m_slider_manager.update(dt);
  m_clicked_id = m_item_manager.update(dt);
  if (m_clicked_id != 0) {
    auto it = std::find_if(m_items.begin(), m_items.end(), [this](guiObject* w) { return w->getId() == m_clicked_id; });
    // A clicked id selects the first row carrying that id.
    if (it != m_items.end()) m_selected = static_cast<UInt>(it - m_items.begin());
  }
  if (m_slider->getValue() != m_scroll) {
    m_scroll = m_slider->getValue();
    layout();
  }
}

void guiList::draw() {
  gfxRenderer* renderer = gfxRenderer::instance();
  // Flushing first keeps earlier batches out of the clip; the second flush draws the rows while
  // clipped, before the clip is cleared.
  renderer->flush();
  renderer->setClipRect(&m_clip);
  for (guiObject* item : m_items) item->draw();
  if (m_highlight && m_selected != kNoSelection) {
    // The highlight uses the same row formula as layout, so it tracks scrolling.
    const Float row = (static_cast<Float>(m_selected) - m_scroll) * static_cast<Float>(m_item_height) - 1.0f;
    m_highlight->setOrigin(Vector2(m_list_position.x + m_origin.x, m_list_position.y + m_origin.y + row));
    m_highlight->draw();
  }
  renderer->flush();
  renderer->setClipRect(nullptr);
  if (m_slider->isVisible()) m_slider_manager.draw();
}

void guiList::setOrigin(const Vector2& origin) {
  guiObject::setOrigin(origin);
  layout();
  updateClip();
}

void guiList::setPosition(const Vector2& position) {
  m_list_position = position;
  layout();
  updateClip();
}

void guiList::addItem(guiObject* widget) {
  if (!widget) return;
  m_item_manager.add(widget);
  m_items.push_back(widget);
  updateRange();
  layout();
}

void guiList::removeItemAt(UInt index) {
  if (index >= m_items.size()) return;
  guiObject* row = m_items[index];
  m_items.erase(m_items.begin() + index);
  // That very row, even when another has the same id.
  if (m_item_manager.detach(row)) delete row;
  // A selection that fell off the end moves to the new last row, or to none when the list is
  // empty.
  if (m_selected != kNoSelection && m_selected >= m_items.size())
    m_selected = m_items.empty() ? kNoSelection : static_cast<UInt>(m_items.size() - 1);
  updateRange();
  layout();
}

void guiList::removeItem(const guiObject* widget) {
  auto it = std::find(m_items.begin(), m_items.end(), widget);
  if (it != m_items.end()) removeItemAt(static_cast<UInt>(it - m_items.begin()));
}

void guiList::clear() {
  m_item_manager.clear();
  m_items.clear();
  m_selected = kNoSelection;
  updateRange();
  layout();
}

void guiList::scrollToSelection() {
  // The selected row's index is the scroll value that puts it at the top of the window.
  if (m_selected != kNoSelection) m_slider->setValue(static_cast<Float>(m_selected));
}
