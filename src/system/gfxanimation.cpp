/*
 * Builds a frame animation by reading each child element as a whole sprite and keeping the drawing
 * state that the read leaves behind. Showing a frame copies one kept state back into the sprite.
 * Reading the children overwrites the sprite's own state, and the setFrame(0) at the end of load
 * puts it right.
 */
#include "system/gfxanimation.h"

#include <algorithm>

#include "log/log.h"
#include "system/datavalue.h"
#include "xml/xml.h"

gfxAnimation::gfxAnimation(Engine::iXML* element) : gfxAnimationBase(element) { gfxAnimation::load(element); }

gfxAnimation::gfxAnimation(Engine::iXML* parent, const String& tag) : gfxAnimationBase(parent) {
  Engine::iXML* element = nullptr;
  if (parent && parent->getChild(tag, element))
    gfxAnimation::load(element);
  else
    Engine::logMessage("Can't load '%s' animation", tag.c_str());
}

void gfxAnimation::load(Engine::iXML* element) {
  if (!element) return;
  readTiming(element);
  const char* const file = element->getFileName().c_str();
  readInRange(*element, L"position", m_animation_position, -kMaxCoordinate, kMaxCoordinate, file);
  readInRange(*element, L"hotspot", m_animation_hotspot, -kMaxPivot, kMaxPivot, file);
  m_frames.clear();
  for (UInt i = 0; i < element->getChildCount(); ++i) {
    Engine::iXML* child = nullptr;
    if (!element->getChildAt(i, child, nullptr)) continue;
    gfxSprite::load(child);
    m_frames.push_back(Frame{m_texture, m_quad, m_rect, m_position, m_hotspot});
  }
  m_frame_count = static_cast<Int>(m_frames.size());
  setFrame(0);
}

void gfxAnimation::setFrame(Int index) {
  if (m_frames.empty()) return;
  // An index past either end shows the nearest frame: with 4 frames, 7 shows frame 3 and -2 shows
  // frame 0.
  m_current = std::clamp(index, 0, static_cast<Int>(m_frames.size()) - 1);
  const Frame& frame = m_frames[static_cast<std::size_t>(m_current)];
  m_texture = frame.texture;
  m_quad = frame.quad;
  m_rect = frame.rect;
  m_hotspot = Point(frame.hotspot.x + m_animation_hotspot.x, frame.hotspot.y + m_animation_hotspot.y);
  m_position = m_animation_position;
  // Stored quads keep the filter they had at load time, so the current filter is put back on every
  // frame shown.
  m_quad.filter = m_filter;
}
