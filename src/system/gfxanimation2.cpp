#include "system/gfxanimation2.h"

#include "log/log.h"
#include "math/convert.h"
#include "math/mathutil.h"
#include "resource/texture.h"
#include "system/datavalue.h"
#include "xml/xml.h"

namespace {

constexpr Int kMaxFrames = 100000;

}  // namespace

gfxAnimation2::gfxAnimation2(Engine::iXML* element) : gfxAnimationBase(element) { gfxAnimation2::load(element); }

gfxAnimation2::gfxAnimation2(Engine::iXML* parent, const String& tag) : gfxAnimationBase(parent, tag) {
  Engine::iXML* element = nullptr;
  if (parent && parent->getChild(tag, element))
    gfxAnimation2::load(element);
  else
    Engine::logMessage("Can't load '%s' animation", tag.c_str());
}

void gfxAnimation2::setPlaying(Bool playing) {
  if (m_frame_count > 1) m_playing = playing;
}

void gfxAnimation2::load(Engine::iXML* element) {
  if (!element) return;
  readTiming(element);
  readInRange(*element, L"frames", m_frame_count, 1, kMaxFrames, element->getFileName().c_str());
  m_base = m_rect;
  const Engine::cTexture* texture = m_texture.get();
  if (texture && texture->isAtlas() && m_frame_count > 1) {
    // Cells are found by the picture's own width, which an atlas does not have.
    String name;
    fromString(name, element->getAttribute(L"texture"));
    Engine::logMessage("(EE) File '%s': strip animation on the atlas texture '%s' shows one frame.",
                       element->getFileName().c_str(), name.c_str());
    m_frame_count = 1;
  }
}

void gfxAnimation2::setFrame(Int index) {
  if (m_frame_count < 1) return;
  // Stepping asks for a frame in range, which needs no division.
  Int i = index;
  if (i < 0 || i >= m_frame_count) {
    i = index % m_frame_count;
    if (i < 0) i += m_frame_count;
  }
  m_current = i;
  const Int w = getWidth(), h = getHeight();
  const Engine::cTexture* texture = m_texture.get();
  if (w == 0 || h == 0 || !texture || texture->isAtlas()) return;
  const Int image_width = static_cast<Int>(texture->getImageSize()[0]);
  // A picture narrower than a cell (or none) keeps the first cell: no whole
  // cell to a row, told without the division for a cell of positive width.
  if (w > 0 ? image_width < w : image_width / w <= 0) return;
  Float x = m_base.left + static_cast<Float>(i * w);
  Float y = m_base.top;
  if (x > static_cast<Float>(image_width - w)) {
    const Int per_row = image_width / w;
    const Int first_row = saturateToInt(static_cast<Float>(image_width) - m_base.left) / w;
    const Int j = i - first_row;
    x = static_cast<Float>((j % per_row) * w);
    y = m_base.top + static_cast<Float>((j / per_row + 1) * h);
  }
  setRect(Rect(x, y, static_cast<Float>(w), static_cast<Float>(h)));
  m_shown_cell = i;
}
