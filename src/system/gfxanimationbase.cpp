#include "system/gfxanimationbase.h"

#include "math/convert.h"
#include "xml/xml.h"

void gfxAnimationBase::readTiming(Engine::iXML* element) {
  Float fps = 30.0f;
  fromString(fps, element->getAttribute(L"fps"));
  // Without a positive rate no frame ever ends.
  m_frame_duration = fps > 0.0f ? 1.0f / fps : 0.0f;
  UInt mode = 0;
  fromString(mode, element->getAttribute(L"mode"));
  setMode(mode);
}

void gfxAnimationBase::setMode(UInt mode) {
  m_mode = mode;
  m_direction = (mode & kAnimationBackwards) ? -1 : 1;
}

void gfxAnimationBase::update(Float dt) {
  if (!m_playing || m_frame_count <= 1 || !(m_frame_duration > 0.0f)) return;
  m_accumulated += dt;
  while (m_frame_duration <= m_accumulated) {
    m_accumulated -= m_frame_duration;
    const Int next = m_current + m_direction;
    if (next == m_frame_count || next < 0) {
      if (m_mode & kAnimationOnce) {
        m_playing = false;
        return;
      }
      if (m_mode & kAnimationPingPong)
        m_direction = -m_direction;
      else
        m_current = (m_mode & kAnimationBackwards) ? m_frame_count : -1;
    }
    setFrame(m_current + m_direction);
  }
}
