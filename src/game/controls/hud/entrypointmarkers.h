#pragma once
// Markers at the screen's border where the paths of the coming enemies
// enter: the waves turn a path's marker on five seconds before its next
// enemy and off when its entry is spent; a new wave and the end of a battle
// clear them all. A lit marker is a pulsing arrow (with its shadow and an
// exclamation mark) where the line from the view's centre towards the
// path's first point leaves the view minus the borders, turned towards that
// point. Markers draw in ascending path id.
//
// "game/entrypointmarkers.xml": speed (seconds of one fade, 1), borders
// (left, top, right, bottom insets in world units); sprites marker (an
// arrow facing +x), shadow and exclamation (its position is its offset
// from the marker's point before the turn).
//
// A path whose first point lies inside the frame shows nothing and logs so
// once (not on every frame): paths must start outside the view.
#include <map>
#include <memory>
#include <set>

#include "common/array.h"
#include "core/types.h"
#include "math/vector2.h"

class gfxSprite;
class cPanZoom;
class cWorld;

class cEntryPointMarkers {
 public:
  // `world` and `pan_zoom` are not owned and outlive the markers.
  cEntryPointMarkers(const cWorld* world, const cPanZoom* pan_zoom);
  virtual ~cEntryPointMarkers();
  cEntryPointMarkers(const cEntryPointMarkers&) = delete;
  cEntryPointMarkers& operator=(const cEntryPointMarkers&) = delete;

  void setMarker(Int path_id, Bool on) { m_markers[path_id] = on; }
  Bool isMarkerOn(Int path_id) const;
  // All off; the pulse starts again from opaque.
  void clear();
  // The pulse, with the frame's unscaled time; it runs also while no
  // marker is on.
  void update(Float dt);
  // Screen space.
  void draw();

  // Where the segment from `start` to `centre` leaves the frame of corners
  // top-left a, top-right b, bottom-left c, bottom-right d (edges tried
  // top, bottom, left, right); false when it crosses none.
  static Bool findExit(const Vector2& start, const Vector2& centre, const Vector2& a, const Vector2& b,
                       const Vector2& c, const Vector2& d, Vector2& exit);

  Float getAlpha() const { return m_alpha; }
  Bool isRising() const { return m_rising; }

 private:
  void drawMarker(Int path_id, const Vector2& centre, const Vector2 corners[4]);

  const cWorld* m_world;
  const cPanZoom* m_pan_zoom;
  std::unique_ptr<gfxSprite> m_marker;
  std::unique_ptr<gfxSprite> m_shadow;
  std::unique_ptr<gfxSprite> m_exclamation;
  UInt m_marker_colour = 0xFFFFFFFFu;
  UInt m_shadow_colour = 0xFFFFFFFFu;
  UInt m_exclamation_colour = 0xFFFFFFFFu;
  Float m_fade_rate = 1.0f;
  Float m_alpha = 1.0f;
  Bool m_rising = false;
  cArray<Float, 4> m_borders;
  std::map<Int, Bool> m_markers;
  std::set<Int> m_told_inside;
};
