#pragma once
// A row of page dots centred on the screen, the current page's dot in its
// own frame (frame 0 current, frame 1 another page). Drawn only for two or
// more pages.
//
// Layout: the screen element's child page_marker with position_y, delta
// (the distance between dots) and child marker (a strip).
#include <memory>

#include "core/types.h"
#include "system/gfxanimation2.h"

class cPageMarker {
 public:
  explicit cPageMarker(Engine::iXML* screen);
  virtual ~cPageMarker();
  cPageMarker(const cPageMarker&) = delete;
  cPageMarker& operator=(const cPageMarker&) = delete;

  void draw();
  // The x of the first dot.
  Float firstDotX() const;

  Int m_page_count = 0;
  Int m_current_page = 0;

 private:
  Float m_position_y = 0.0f;
  Float m_delta = 0.0f;
  std::unique_ptr<gfxAnimation2> m_marker;
};
