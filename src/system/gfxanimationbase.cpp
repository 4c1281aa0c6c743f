#include "system/gfxanimationbase.h"

#include <limits>

#include "system/datavalue.h"
#include "xml/xml.h"

namespace {

constexpr Float kMaxFps = 1000.0f;
constexpr UInt kAllModes = 7;

}  // namespace

void gfxAnimationBase::readTiming(Engine::iXML* element) {
  const char* const file = element->getFileName().c_str();
  Float fps = 30.0f;
  // A rate beyond the bound would step thousands of frames per update; one
  // of 0 or less is the data's way to hold the first frame.
  readInRange(*element, L"fps", fps, std::numeric_limits<Float>::lowest(), kMaxFps, file);
  // Without a positive rate no frame ever ends.
  m_frame_duration = fps > 0.0f ? 1.0f / fps : 0.0f;
  UInt mode = 0;
  readInRange(*element, L"mode", mode, 0u, kAllModes, file);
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
