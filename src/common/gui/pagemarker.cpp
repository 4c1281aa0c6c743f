/*
 * Reads the dot layout from the screen's page_marker element and draws one dot per page, in a row
 * centred on the screen.
 */
#include "common/gui/pagemarker.h"

#include "math/convert.h"
#include "system/gfxrenderer.h"
#include "xml/xml.h"

cPageMarker::cPageMarker(Engine::iXML* screen) {
  Engine::iXML* element = nullptr;
  if (!screen || !screen->getChild("page_marker", element)) return;
  fromString(m_position_y, element->getAttribute(L"position_y"));
  fromString(m_delta, element->getAttribute(L"delta"));
  m_marker = std::make_unique<gfxAnimation2>(element, "marker");
}

cPageMarker::~cPageMarker() = default;

Float cPageMarker::firstDotX() const {
  // Centres the row: 3 pages, delta 40 and an 800-wide screen give (800 - 2 × 40) / 2 = 360.
  return (static_cast<Float>(g_screen_width) - static_cast<Float>(m_page_count - 1) * m_delta) / 2.0f;
}

void cPageMarker::draw() {
  // Without the dot there is nothing to draw, whatever the owner set.
  if (m_page_count < 2 || !m_marker) return;
  Float x = firstDotX();
  for (Int i = 0; i < m_page_count; ++i, x += m_delta) {
    // Frame 0 marks only the current page.
    m_marker->setFrame(i == m_current_page ? 0 : 1);
    m_marker->drawAt(x, m_position_y);
  }
}
