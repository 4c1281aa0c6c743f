#pragma once
// Turns horizontal drags of the pointer into page changes for the paged
// selectors: the pages follow the pointer while it is held (whole pages turn
// while dragging far), a release after a long enough drag slides on to the
// next or previous page, a shorter one eases back, and a press and release
// without movement is a tap. The owner sets the page count, the page and
// the page width, and draws its pages shifted by the offset.
#include "core/types.h"
#include "math/vector2.h"

namespace Engine {
class iXML;
}

class cSlidePage {
 public:
  enum Slide : Int { kNone = 0, kToNext = 1, kToPrevious = 2 };

  cSlidePage() = default;
  virtual ~cSlidePage() = default;

  // True while the pointer is held during a slide (owners then ignore taps
  // on their widgets); a plain press or drag is not busy, so the widgets
  // under it still see the pointer.
  Bool update(Float dt);
  // A tap was recognised in the last update; pos receives where the
  // pointer was last held.
  Bool wasTapped(Vector2* pos) const;
  // A selector's slider_speed (3000 by default) and slider_threshold (100)
  // from its element in `file`; a value out of range keeps its default.
  void readSettings(const Engine::iXML& element, const char* file);

  Float m_speed = 100.0f;     // pixels per second of a slide or an ease back
  Float m_threshold = 20.0f;  // drag that turns the page on release
  Vector2 m_pointer;
  Bool m_dragging = false;
  Float m_grab = 0.0f;    // pointer x minus the offset at the press
  Float m_offset = 0.0f;  // the pages' shift; positive: dragged right
  Int m_slide = kNone;
  Int m_page_count = 0;
  Int m_page = 0;
  Int m_page_width = 100;
  Bool m_was_held = false;
  Bool m_tapped = false;

 private:
  void followPointer();
  void slide(Float step, Bool released);
};
