/*
 * Maps between screen and world through a zoom and the world point at the top-left corner, and
 * keeps both inside the background. fitToScreen raises the minimum zoom to the cover fit, and
 * reset starts from the initial zoom, centred. The zoom is clamped before the offset because the
 * offset bounds depend on the zoom.
 */
#include "game/controls/panzoom.h"

#include <algorithm>

#include "core/assert.h"
#include "game/world/world.h"
#include "math/vector2.h"
#include "system/gfxrenderer.h"

cPanZoom::cPanZoom(const cWorld* world, Float maximum_zoom, Float initial_zoom)
    : m_zoom(initial_zoom), m_initial_zoom(initial_zoom), m_world(world), m_maximum_zoom(maximum_zoom) {}

Float cPanZoom::worldWidth() const { return static_cast<Float>(m_world->getBackgroundWidth()); }

Float cPanZoom::worldHeight() const { return static_cast<Float>(m_world->getBackgroundHeight()); }

void cPanZoom::applyView() const {
  gfxRenderer* renderer = gfxRenderer::instance();
  renderer->setZoom(m_zoom);
  renderer->setViewOffset(m_offset_x, m_offset_y);
  renderer->applyView();
}

void cPanZoom::fitToScreen() {
  ENGINE_ASSERT(m_world);
  // A world without a background keeps the last fit: nothing to cover.
  if (worldWidth() <= 0.0f || worldHeight() <= 0.0f) return;
  const Float a = static_cast<Float>(g_screen_width) / worldWidth();
  const Float b = static_cast<Float>(g_screen_height) / worldHeight();
  // The larger ratio covers both axes: an 800×600 screen over a 1600×600 background gives max(0.5,
  // 1) = 1.
  const Float fit = std::max(a, b);
  // An unchanged fit leaves the current view untouched.
  if (fit == m_minimum_zoom) return;
  m_minimum_zoom = fit;
  clampZoom();
  clampOffset();
}

void cPanZoom::reset() {
  fitToScreen();
  m_zoom = m_initial_zoom;
  clampZoom();
  // This centres the view: a world 1600 wide, a screen 800 wide and zoom 1 give offset x = 400.
  m_offset_x = (worldWidth() - static_cast<Float>(g_screen_width) / m_zoom) * 0.5f;
  m_offset_y = (worldHeight() - static_cast<Float>(g_screen_height) / m_zoom) * 0.5f;
  clampOffset();
}

void cPanZoom::clampZoom() { m_zoom = std::min(std::max(m_zoom, m_minimum_zoom), m_maximum_zoom); }

void cPanZoom::clampOffset() {
  ENGINE_ASSERT(m_world);
  m_offset_x = std::max(m_offset_x, 0.0f);
  m_offset_y = std::max(m_offset_y, 0.0f);
  m_offset_x = std::min(m_offset_x, worldWidth() - static_cast<Float>(g_screen_width) / m_zoom);
  m_offset_y = std::min(m_offset_y, worldHeight() - static_cast<Float>(g_screen_height) / m_zoom);
}

void cPanZoom::screenToWorld(Vector2& point) const {
  point.x = point.x / m_zoom + m_offset_x;
  point.y = point.y / m_zoom + m_offset_y;
}

void cPanZoom::worldToScreen(Vector2& point) const {
  point.x = (point.x - m_offset_x) * m_zoom;
  point.y = (point.y - m_offset_y) * m_zoom;
}
