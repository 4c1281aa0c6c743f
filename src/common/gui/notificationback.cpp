#include "common/gui/notificationback.h"

#include <algorithm>
#include <cmath>

#include "math/mathutil.h"
#include "xml/xml.h"

namespace {

// A width wider than any screen needs no more parts than this.
constexpr Int kMaxRepeat = 4096;

}  // namespace

cNotificationBack::cNotificationBack(Int id, Engine::iXML* parent, const String& tag) : guiObject(id) {
  Engine::iXML* element = nullptr;
  if (!parent || !parent->getChild(tag, element)) return;
  m_left = std::make_unique<gfxSprite>(element, "left");
  m_middle = std::make_unique<gfxSprite>(element, "middle");
  m_right = std::make_unique<gfxSprite>(element, "right");
}

void cNotificationBack::setWidth(Int width) {
  if (!m_middle || m_middle->getWidth() <= 0) return;
  // In Floats: the three widths come from the layout, and may overflow an Int.
  const Float between =
      static_cast<Float>(width) - static_cast<Float>(m_left->getWidth()) - static_cast<Float>(m_right->getWidth());
  m_repeat = std::clamp(saturateToInt(std::ceil(between / static_cast<Float>(m_middle->getWidth()))), 0, kMaxRepeat);
}

void cNotificationBack::draw() {
  if (!m_middle) return;
  Float x = m_back_position.x + m_origin.x;
  const Float y = m_back_position.y + m_origin.y;
  m_left->drawAt(x, y);
  x += static_cast<Float>(m_left->getWidth());
  for (Int i = 0; i < m_repeat; ++i, x += static_cast<Float>(m_middle->getWidth())) m_middle->drawAt(x, y);
  m_right->drawAt(x, y);
}
