#pragma once
// Markers at the screen's border where the paths of the coming enemies
// enter: the waves turn a path's marker on five seconds before its next
// enemy and off when its entry is spent. Until the markers draw, it only
// keeps which paths are lit.
#include <map>

#include "core/types.h"

class cPanZoom;
class cWorld;

class cEntryPointMarkers {
 public:
  cEntryPointMarkers(const cWorld* world, const cPanZoom* pan_zoom) : m_world(world), m_pan_zoom(pan_zoom) {}
  virtual ~cEntryPointMarkers() = default;

  void setMarker(Int path_id, Bool on) { m_markers[path_id] = on; }
  Bool isMarkerOn(Int path_id) const {
    const auto found = m_markers.find(path_id);
    return found != m_markers.end() && found->second;
  }
  void clear() { m_markers.clear(); }
  void update(Float dt) { (void)dt; }
  void draw() {}

 private:
  const cWorld* m_world;
  const cPanZoom* m_pan_zoom;
  std::map<Int, Bool> m_markers;
};
