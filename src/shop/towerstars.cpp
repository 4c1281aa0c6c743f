/*
 * Reads a row's step, position and alignment from a child element, then draws one frame per step
 * of the perk's big rank icon that setRange found, offset by the widget's origin. Nothing is drawn
 * until setRange has found an icon.
 */
#include "shop/towerstars.h"

#include "common/node.h"
#include "common/perks.h"
#include "math/convert.h"
#include "system/gfxanimation2.h"
#include "xml/xml.h"

namespace {

// The perks' rank icon of the shop's tower page.
constexpr UInt kBigRankIcon = 2;

}  // namespace

cTowerStars::cTowerStars(Int id, Engine::iXML* parent, const char* child) : guiObject(id) {
  Engine::iXML* element = nullptr;
  // A missing parent, child name or child element leaves step 0, a zero position and centred
  // alignment.
  if (!parent || !child || !parent->getChild(child, element) || !element) return;
  fromString(m_step, element->getAttribute(L"delta"));
  fromString(m_position, element->getAttribute(L"position"));
  fromString(m_align, element->getAttribute(L"align"));
}

cTowerStars::~cTowerStars() = default;

void cTowerStars::setRange(const cNode* node, Int first, Int count) {
  m_first = first;
  m_last = first + count;
  m_icon = node && g_perks ? g_perks->getRankIcon(node->getIconName().c_str(), kBigRankIcon) : nullptr;
}

void cTowerStars::draw() {
  if (!m_icon) return;
  Float x = m_position.x + m_origin.x;
  const Float y = m_position.y + m_origin.y;
  const Float count = static_cast<Float>(m_last - m_first);
  // Centred example: 3 frames with step 10 start at -15 from the position and are drawn at -15, -5
  // and 5.
  if (m_align == kCentred) x -= count * m_step * 0.5f;
  if (m_align == kRight) x += count * m_step;
  for (Int i = m_first; i < m_last; ++i) {
    m_icon->setFrame(i);
    m_icon->drawAt(x, y);
    x += m_align == kRight ? -m_step : m_step;
  }
}
