/*
 * Draws pulsing arrows at the edge of the view, pointing towards the start of each path whose
 * marker is on. setMarker and clear fill the map of path ids. update runs one shared alpha that
 * swings between 1 and 0 and applies it to all three sprites. draw works out the inset frame of
 * the visible world area, then for each lit path finds where the segment from the path's first
 * point to the view's centre crosses that frame, and draws there in screen space.
 */
#include "game/controls/hud/entrypointmarkers.h"

#include <algorithm>
#include <cmath>

#include "game/controls/panzoom.h"
#include "game/world/path.h"
#include "game/world/world.h"
#include "log/log.h"
#include "math/convert.h"
#include "math/mathutil.h"
#include "resource/resourcemanager.h"
#include "system/gfxrenderer.h"
#include "system/gfxsprite.h"
#include "system/matrix.h"
#include "xml/xml.h"

namespace {

const char* const kFile = "game/entrypointmarkers.xml";

enum Corner { kTopLeft = 0, kTopRight = 1, kBottomLeft = 2, kBottomRight = 3 };

Float cross(const Vector2& a, const Vector2& b) { return a.x * b.y - a.y * b.x; }

// Whether the segments p-q and a-b cross at a point inside both.
Bool crosses(const Vector2& p, const Vector2& q, const Vector2& a, const Vector2& b) {
  const Vector2 edge = b - a, line = q - p;
  const Float d1 = cross(edge, p - a), d2 = cross(edge, q - a);
  const Float d3 = cross(line, a - p), d4 = cross(line, b - p);
  // Each pair of end points must lie strictly on opposite sides of the other segment, so touching
  // an end point or running along an edge does not count.
  return ((d1 > 0.0f && d2 < 0.0f) || (d1 < 0.0f && d2 > 0.0f)) &&
         ((d3 > 0.0f && d4 < 0.0f) || (d3 < 0.0f && d4 > 0.0f));
}

// Where the line through p and q meets the line through a and b (they cross).
Vector2 meet(const Vector2& p, const Vector2& q, const Vector2& a, const Vector2& b) {
  const Vector2 line = q - p, edge = b - a;
  // t is how far along p to q the meeting lies, 0 at p and 1 at q.
  const Float t = cross(a - p, edge) / cross(line, edge);
  return Vector2(p.x + line.x * t, p.y + line.y * t);
}

// Keeps the colour's low three bytes and puts alpha in the top byte.
UInt withAlpha(UInt colour, Int alpha) { return (colour & 0x00FFFFFFu) | (static_cast<UInt>(alpha) << 24); }

}  // namespace

cEntryPointMarkers::cEntryPointMarkers(const cWorld* world, const cPanZoom* pan_zoom)
    : m_world(world), m_pan_zoom(pan_zoom) {
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  Engine::cXML* document = resources ? resources->getXML(kFile) : nullptr;
  Float speed = 1.0f;
  if (document) {
    fromString(speed, document->getAttribute(L"speed"));
    m_borders.parse(document->getAttribute(L"borders"));
  }
  m_marker = std::make_unique<gfxSprite>(document, "marker");
  m_shadow = std::make_unique<gfxSprite>(document, "shadow");
  m_exclamation = std::make_unique<gfxSprite>(document, "exclamation");
  if (document) document->release();
  // The sprites' own colours are kept so the pulse only replaces their alpha.
  m_marker_colour = m_marker->getColor();
  m_shadow_colour = m_shadow->getColor();
  m_exclamation_colour = m_exclamation->getColor();
  // A fade of no time would stop the pulse on a number that is none.
  if (speed > 0.0f)
    m_fade_rate = 1.0f / speed;
  else
    Engine::logMessage("(WW) '%s': speed %f is not above 0; the markers pulse once a second.", kFile,
                       static_cast<double>(speed));
}

cEntryPointMarkers::~cEntryPointMarkers() = default;

Bool cEntryPointMarkers::isMarkerOn(Int path_id) const {
  const auto found = m_markers.find(path_id);
  return found != m_markers.end() && found->second;
}

void cEntryPointMarkers::clear() {
  m_markers.clear();
  m_alpha = 1.0f;
  m_rising = false;
}

void cEntryPointMarkers::update(Float dt) {
  if (m_rising) {
    // Alpha moves at 1/speed per second; a speed of 0.5 gives a rate of 2, so each half of the
    // pulse lasts half a second.
    m_alpha += m_fade_rate * dt;
    if (m_alpha >= 1.0f) {
      m_alpha = 1.0f;
      m_rising = false;
    }
  } else {
    m_alpha -= m_fade_rate * dt;
    if (m_alpha <= 0.0f) {
      m_alpha = 0.0f;
      m_rising = true;
    }
  }
  // A pulse of no time (a rate beyond the Floats over a frame of none)
  // leaves alpha no number.
  const Int a = std::clamp(saturateToInt(m_alpha * 255.0f), 0, 255);
  m_shadow->setColor(withAlpha(m_shadow_colour, a));
  m_marker->setColor(withAlpha(m_marker_colour, a));
  m_exclamation->setColor(withAlpha(m_exclamation_colour, a));
}

Bool cEntryPointMarkers::findExit(const Vector2& start, const Vector2& centre, const Vector2& a, const Vector2& b,
                                  const Vector2& c, const Vector2& d, Vector2& exit) {
  const Vector2* edges[4][2] = {{&a, &b}, {&c, &d}, {&a, &c}, {&b, &d}};
  for (const auto& edge : edges) {
    if (!crosses(start, centre, *edge[0], *edge[1])) continue;
    exit = meet(start, centre, *edge[0], *edge[1]);
    return true;
  }
  return false;
}

void cEntryPointMarkers::draw() {
  if (!m_world || !m_pan_zoom) return;
  // The visible world area is the screen divided by the zoom: at zoom 2 a 1024-pixel-wide screen
  // shows 512 world units from the pan offset.
  const Float z = 1.0f / m_pan_zoom->getZoom();
  const Float w = static_cast<Float>(g_screen_width) * z;
  const Float h = static_cast<Float>(g_screen_height) * z;
  const Float ox = m_pan_zoom->getOffsetX(), oy = m_pan_zoom->getOffsetY();
  const Float left = m_borders[0], top = m_borders[1], right = m_borders[2], bottom = m_borders[3];
  // The frame is that area shrunk by the borders, so the arrows sit inside the screen's edge.
  const Vector2 corners[4] = {Vector2(ox + left, oy + top), Vector2(ox + w - right, oy + top),
                              Vector2(ox + left, oy + h - bottom), Vector2(ox + w - right, oy + h - bottom)};
  const Vector2 centre(ox + w * 0.5f, oy + h * 0.5f);
  for (const auto& [path_id, on] : m_markers)
    if (on) drawMarker(path_id, centre, corners);
}

void cEntryPointMarkers::drawMarker(Int path_id, const Vector2& centre, const Vector2 corners[4]) {
  const cPath* path = m_world->findPath(path_id);
  if (!path) return;
  Vector2 start;
  path->pointAt(0.0f, start);
  const Float angle = std::atan2(start.y - centre.y, start.x - centre.x);
  Vector2 at;
  if (!findExit(start, centre, corners[kTopLeft], corners[kTopRight], corners[kBottomLeft], corners[kBottomRight],
                at)) {
    // insert reports true only the first time a path id is added, so each path logs once.
    if (m_told_inside.insert(path_id).second)
      Engine::logMessage("Path (id %d) inside level, but his start point should be outside.", path_id);
    return;
  }
  m_pan_zoom->worldToScreen(at);
  // The arrow, the shadow and the exclamation's point are rounded up to whole pixels.
  at = Vector2(std::ceil(at.x), std::ceil(at.y));
  m_shadow->drawTransformed(at.x, at.y, angle, 1.0f, 0.0f);
  m_marker->drawTransformed(at.x, at.y, angle, 1.0f, 0.0f);
  const cMatrix turn(angle);
  const Vector2* offset = m_exclamation->getPosition();
  // The exclamation's offset is multiplied by the matrix built from the arrow's angle, so it keeps
  // its place relative to the arrow.
  const Float x = turn.get(0, 0) * offset->x + turn.get(0, 1) * offset->y;
  const Float y = turn.get(1, 0) * offset->x + turn.get(1, 1) * offset->y;
  m_exclamation->drawAt(std::ceil(at.x + x), std::ceil(at.y + y));
}
