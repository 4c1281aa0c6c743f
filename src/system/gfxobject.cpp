/*
 * Turns a layout position into a screen position: the anchor chooses which screen edge or centre x
 * and y are measured from, and the renderer's view offset is added last.
 */
#include "system/gfxobject.h"

#include "system/gfxrenderer.h"

void gfxObject::applyAnchor(Float& x, Float& y) const {
  const Float w = static_cast<Float>(g_screen_width), h = static_cast<Float>(g_screen_height);
  const Float half_w = static_cast<Float>(g_screen_width / 2), half_h = static_cast<Float>(g_screen_height / 2);
  switch (m_anchor) {
    case kAnchorTopRight: x = w - x; break;
    case kAnchorBottomRight: x = w - x; y = h - y; break;
    case kAnchorBottomLeft: y = h - y; break;
    // With a 960 x 640 screen, (10, -20) under the centre anchor becomes (490, 300) before the
    // offset.
    case kAnchorCentre: x = half_w + x; y = half_h + y; break;
    case kAnchorTopCentre: x = half_w + x; break;
    case kAnchorRightCentre: x = w - x; y = half_h + y; break;
    case kAnchorBottomCentre: x = half_w + x; y = h - y; break;
    case kAnchorLeftCentre: y = half_h + y; break;
    default: break;
  }
  Float offset_x = 0.0f, offset_y = 0.0f;
  gfxRenderer::instance()->getViewOffset(offset_x, offset_y);
  x += offset_x;
  y += offset_y;
}
