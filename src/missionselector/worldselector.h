#pragma once
// The world strip of the selection screen: one large icon per playable
// world, a given number per page, dragged from page to page. A tap on an
// open world picks it (the progress's current world becomes it); locked and
// coming-soon worlds are greyed under their overlay and cannot be picked.
// The strip reopens on the page where the player last picked a world.
//
// Reads the element world_selector of the selection layout: icon_zero_scale,
// icons_per_page (1 to 8; out of that range 1), icons_delta (at least 1),
// slider_speed, slider_threshold; children lock, comming_soon, info_stars,
// page_marker.
// The worlds come from "game/worlds.xml" (at most the playable count).
#include <memory>
#include <vector>

#include "core/types.h"

namespace Engine {
class iXML;
}
class cPageMarker;
class cSlidePage;
class cWorldIcon;
class gfxSprite;

class cWorldSelector {
 public:
  // No screen, 1792 px at the widest, shows more world icons side by side
  // at a size a finger can pick (the data set shows 2, 420 px apart); the
  // page counts are then no overflow away.
  static constexpr Int kMaxIconsPerPage = 8;

  // Takes the remembered page and the selected world from the progress.
  explicit cWorldSelector(Engine::iXML* layout);
  virtual ~cWorldSelector();
  cWorldSelector(const cWorldSelector&) = delete;
  cWorldSelector& operator=(const cWorldSelector&) = delete;

  // Builds the strip; returns the page it opens on.
  Int load();
  void leave();
  // 1 when a world was picked this frame, else 0.
  Int update(Float dt);
  void draw();
  // Opens every world and every mission state 0 below 30 (a developer's aid).
  void unlockAll();

  Int getSelectedWorld() const { return m_selected_world; }
  Int getRememberedPage() const { return m_remembered_page; }
  Float getIconSpacing() const { return m_icon_spacing; }
  Int getIconsPerPage() const { return m_icons_per_page; }
  Bool isPageMarkerShown() const { return m_show_page_marker; }
  const std::vector<std::unique_ptr<cWorldIcon>>& icons() const { return m_icons; }
  cSlidePage* slidePage() const { return m_slide_page.get(); }
  cPageMarker* pageMarker() const { return m_page_marker.get(); }

 private:
  void readSettings(Engine::iXML& selector);
  void addWorlds(Engine::iXML* selector);

  Engine::iXML* m_layout;
  Int m_remembered_page = 0;
  Int m_selected_world = 0;
  Float m_icon_spacing = 200.0f;
  Int m_icons_per_page = 1;
  Float m_zero_scale = 0.0f;
  Bool m_show_page_marker = false;
  std::unique_ptr<cPageMarker> m_page_marker;
  std::unique_ptr<cSlidePage> m_slide_page;
  std::unique_ptr<gfxSprite> m_lock;
  std::unique_ptr<gfxSprite> m_coming_soon;
  std::vector<std::unique_ptr<cWorldIcon>> m_icons;
};
