/*
 * Each update reads pointer 0 once. While it is held, the offset follows the pointer from the grab
 * point, and followPointer turns whole pages when the drag goes far. On release, a drag past the
 * threshold sets a slide. slide then moves the offset by speed × dt, either on to the page edge or
 * back to rest, and flags a tap when a release ends at rest.
 */
#include "common/gui/slidepage.h"

#include <cmath>

#include "common/appservices.h"
#include "system/datavalue.h"

namespace {

// Below this distance from rest on the release frame, the release is a tap.
constexpr Float kTapDistance = 2.0f;

}  // namespace

Bool cSlidePage::update(Float dt) {
  const Float step = m_speed * dt;
  // The tap flag lasts a single update, so wasTapped must be asked after the update that saw the
  // release.
  m_tapped = false;
  Vector2 position;
  const Bool held = isPointerDown(0, &position);
  const Bool released = !held && m_was_held;
  if (held) {
    m_pointer = position;
    if (!m_dragging) {
      m_dragging = true;
      // The grab keeps the offset continuous: a press at x 500 while easing back at offset 30
      // gives a grab of 470, so the pages do not jump.
      m_grab = position.x - m_offset;
    }
    m_offset = position.x - m_grab;
  } else {
    m_dragging = false;
    // An edge page sets no slide past its end.
    if (released && std::fabs(m_offset) > m_threshold) {
      if (m_offset > 0.0f && m_page > 0) m_slide = kToPrevious;
      if (m_offset < 0.0f && m_page + 1 < m_page_count) m_slide = kToNext;
    }
  }
  if (m_dragging)
    followPointer();
  else
    slide(step, released);
  m_was_held = held;
  // Busy only when the press caught a slide still under way; followPointer clears it once whole
  // pages turn.
  return m_dragging && m_slide != kNone;
}

void cSlidePage::followPointer() {
  const Float width = static_cast<Float>(m_page_width);
  // At the first and last pages the drag is held to one page width.
  if (m_page == 0 && m_offset > width) m_offset = width;
  if (m_page + 1 >= m_page_count && m_offset < -width) m_offset = -width;
  // Pages of no width cannot be counted in the offset.
  if (m_page_width <= 0 || std::fabs(m_offset) <= width) return;
  m_slide = kNone;
  // Integer division counts whole pages toward zero. With width 300 and offset 650, 2 pages turn
  // back and 50 is left; the grab moves by 600 too, so the next offset is still 50.
  const Int pages = static_cast<Int>(m_offset) / m_page_width;
  m_page -= pages;
  m_offset -= static_cast<Float>(pages * m_page_width);
  m_grab += static_cast<Float>(pages * m_page_width);
}

void cSlidePage::slide(Float step, Bool released) {
  const Float width = static_cast<Float>(m_page_width);
  switch (m_slide) {
    case kToNext:
      m_offset -= step;
      // The slide ends at a full page width, and the offset snaps to 0 on the new page.
      if (m_offset <= -width) {
        m_slide = kNone;
        if (m_page + 1 < m_page_count) {
          m_offset = 0.0f;
          m_page += 1;
        }
      }
      break;
    case kToPrevious:
      m_offset += step;
      if (m_offset >= width) {
        m_slide = kNone;
        if (m_page > 0) {
          m_offset = 0.0f;
          m_page -= 1;
        }
      }
      break;
    default:
      // The offset eases toward 0 by at most one step and never past it: 40 with a step of 50
      // becomes 0.
      if (m_offset > 0.0f)
        m_offset = m_offset > step ? m_offset - step : 0.0f;
      else if (m_offset < 0.0f)
        m_offset = -m_offset > step ? m_offset + step : 0.0f;
      // Reached only when the release set no slide. With speed 3000 at 60 updates a second (a step
      // of 50), a release within 51 of rest becomes a tap.
      if (released && std::fabs(m_offset) < kTapDistance) m_tapped = true;
      break;
  }
}

Bool cSlidePage::wasTapped(Vector2* pos) const {
  if (pos) *pos = m_pointer;
  return m_tapped;
}

void cSlidePage::readSettings(const Engine::iXML& element, const char* file) {
  // The defaults are set first, so each call starts from 3000 and 100, not the constructor's 100
  // and 20.
  m_speed = 3000.0f;
  m_threshold = 100.0f;
  // A speed of 0 or less never turns a page; a threshold that is no number
  // never lets a drag end.
  readInRange(element, L"slider_speed", m_speed, 1.0f, 1000000.0f, file);
  readInRange(element, L"slider_threshold", m_threshold, 0.0f, 100000.0f, file);
}
