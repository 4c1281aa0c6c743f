#pragma once
// A vertical list of rows of equal height in a clipped window, scrolled by
// its own slider, with a highlight over the selected row (profiles,
// achievements, free-stars offers). The list itself is never hit: its two
// managers read the pointer themselves, the slider's first, and rows
// outside the window are neither hovered nor pressed. A row is selected by
// its click: on release for ordinary buttons, on press for guiListItem rows.
//
// Layout: position (the window's top-left), extents (its size),
// item_height, child slider (a vertical slider, with child bg: the image
// under it), child selected_item (the highlight). The slider and its image
// are placed relative to the window's top-left, as the rows are.
#include <memory>
#include <vector>

#include "system/gui/guiimage.h"
#include "system/gui/guimanager.h"
#include "system/gui/guislider.h"

class guiList : public guiObject {
 public:
  static constexpr UInt kNoSelection = 0xFFFFFFFFu;

  guiList(Int id, Engine::iXML* element);

  void draw() override;
  void update(Float dt) override;
  void setOrigin(const Vector2& origin) override;
  // Moves the window.
  void setPosition(const Vector2& position) override;

  // The list owns the row from now on.
  void addItem(guiObject* widget);
  void removeItemAt(UInt index);
  // Nothing when the widget is not a row of the list.
  void removeItem(const guiObject* widget);
  void clear();
  // The next update scrolls so that the selection is the top row (or as
  // near as the rows allow).
  void scrollToSelection();

  UInt getItemCount() const { return static_cast<UInt>(m_items.size()); }
  guiObject* getItem(UInt index) const { return index < m_items.size() ? m_items[index] : nullptr; }
  // The id the rows reported in the last update (0 none).
  Int getClickedId() const { return m_clicked_id; }
  Float getScroll() const { return m_scroll; }
  guiSlider& slider() { return *m_slider; }
  // Left, top, right, bottom in screen units.
  const Rect& getClip() const { return m_clip; }

  // The selected row's index, kNoSelection for none; owners set it too.
  UInt m_selected = kNoSelection;

 private:
  void layout();
  void updateClip();
  void updateRange();

  std::vector<guiObject*> m_items;
  std::unique_ptr<guiImage> m_highlight;
  Int m_clicked_id = 0;
  UInt m_item_height = 0;
  Vector2 m_extents;
  Vector2 m_list_position;
  Rect m_clip;
  Float m_scroll = 0.0f;
  guiManager m_item_manager;
  guiManager m_slider_manager;
  guiSlider* m_slider = nullptr;
};
