#pragma once
// The mission grid of one world on the selection screen: one icon per
// mission in pages of columns x rows, dragged sideways page by page, with
// the world's title, its stars earned against the stars it can give and its
// score above. An open or won mission is chosen by a click (the progress's
// current mission becomes it); a drag never ends in a click. The next
// mission to play (an open one of the current world) carries a particle
// effect, and the grid opens on its page. A change of the screen size
// rebuilds the grid.
//
// Reads the element mission_selector of the selection layout: slider_speed,
// slider_threshold, icons_scheme (columns rows, each at least 1),
// icons_padding, icons_delta; children page_marker, icons (the strip of
// the five states), world_title, info_stars (two numbers), info_score (one
// number), mission_number (a font with its delta).
#include <memory>

#include "core/types.h"
#include "math/point.h"
#include "math/vector2.h"

namespace Engine {
class iXML;
}
class cEmitter;
class cPageMarker;
class cSlidePage;
class gfxAnimation2;
class guiManager;

class cMissionSelector {
 public:
  explicit cMissionSelector(Engine::iXML* layout);
  virtual ~cMissionSelector();
  cMissionSelector(const cMissionSelector&) = delete;
  cMissionSelector& operator=(const cMissionSelector&) = delete;

  void load(Int world);
  void leave();
  // 1 when a mission was chosen this frame, else 0.
  Int update(Float dt);
  void draw();

  Int getWorld() const { return m_world; }
  const Point& getScheme() const { return m_scheme; }
  guiManager* icons() const { return m_icons.get(); }
  guiManager* texts() const { return m_texts.get(); }
  gfxAnimation2* icon() const { return m_icon.get(); }
  cSlidePage* slidePage() const { return m_slide_page.get(); }
  cPageMarker* pageMarker() const { return m_page_marker.get(); }
  cEmitter* marker() const { return m_marker.get(); }

 private:
  void readSettings(Engine::iXML& selector);
  void addTexts(Engine::iXML& selector, const WString& title, Int total_stars);
  void placeIcons(Engine::iXML& selector, Int mission_count);
  void markNextMission(Int page, const Vector2& position);
  // The icons, the dots and the marker follow the page and the drag.
  void follow();

  Engine::iXML* m_layout;
  Int m_world = 0;
  Point m_scheme{4, 3};
  Vector2 m_step;
  Vector2 m_delta;
  // A drag while the pointer is held cancels the click it started.
  Bool m_drag_cancels_click = false;
  std::unique_ptr<cEmitter> m_marker;
  std::unique_ptr<cPageMarker> m_page_marker;
  std::unique_ptr<cSlidePage> m_slide_page;
  std::unique_ptr<guiManager> m_texts;
  std::unique_ptr<guiManager> m_icons;
  std::unique_ptr<gfxAnimation2> m_icon;
};
