#pragma once
// The camera of the battlefield: a zoom (screen pixels per world unit) and
// the world point at the screen's top-left corner, handed to the renderer
// before the world layers draw. It is fitted to the screen and centred on
// the mission's background at every mission start and whenever the screen
// size changes; no gesture moves it in between.
//
// The zoom never falls below the fit that lets the background cover the
// screen, nor rises above the maximum; where both conflict the maximum wins
// and the view is larger than the background.
#include "core/types.h"
#include "game/combat/camera.h"

class Vector2;
class cWorld;

class cPanZoom : public iCamera {
 public:
  // `world` bounds the view (not owned).
  cPanZoom(const cWorld* world, Float maximum_zoom, Float initial_zoom);
  ~cPanZoom() override = default;

  // The renderer takes this view.
  void applyView() const;
  // Fits, starts from the initial zoom and centres on the background.
  void reset();
  void fitToScreen();
  // Keeps the view inside the background; a view wider than it ends with
  // a negative offset.
  void clampOffset();
  void clampZoom();
  void screenToWorld(Vector2& point) const override;
  void worldToScreen(Vector2& point) const override;
  void update(Float dt) { (void)dt; }
  void setActive(Bool active) { m_active = active; }
  Bool isActive() const { return m_active; }

  Float getZoom() const override { return m_zoom; }
  Float getMinimumZoom() const { return m_minimum_zoom; }
  Float getMaximumZoom() const { return m_maximum_zoom; }
  Float getOffsetX() const { return m_offset_x; }
  Float getOffsetY() const { return m_offset_y; }

 private:
  Float worldWidth() const;
  Float worldHeight() const;

  Float m_zoom;
  Float m_initial_zoom;
  Float m_offset_x = 0.0f;
  Float m_offset_y = 0.0f;
  const cWorld* m_world;
  Float m_minimum_zoom = 1.0f;
  Float m_maximum_zoom;
  Bool m_active = false;
};
