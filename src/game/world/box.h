#pragma once
// The player's base on the battlefield: the building the enemies make for.
// It plays its idle animation, flashes an overlay a few times when a life is
// lost, burns the more the fewer lives are left (the levels of "burn_box" in
// "game/game.xml") and shows its ruins once the lives are gone.
//
// Mission file, child base of the mission's background (optional: without
// it the base has no pictures): count (flashes per hit), timeout (seconds of
// one fade in or out), children box and ruins (strips) and overlay (a
// sprite whose hotspot is its top-left: the fire burns at its centre).
// Positions are in the play area and get the play offset.
//
// A count of 0 or less never ends a flash: the overlay keeps blinking.
#include <memory>

#include "core/types.h"
#include "math/vector2.h"

namespace Engine {
class iXML;
}
class gfxAnimation2;
class gfxSprite;
class cBurn;

class cBox {
 public:
  enum BlinkState : Int { kIdle = 0, kFadingIn = 1, kFadingOut = 2 };

  // Reads the burn levels of "game/game.xml".
  cBox();
  virtual ~cBox();
  cBox(const cBox&) = delete;
  cBox& operator=(const cBox&) = delete;

  // From the mission's background element (null: no pictures).
  void load(Engine::iXML* background, const Vector2& offset);
  // The animations and the flash.
  void update(Float dt);
  // The flash alone: the battlefield runs it on the frame's time while the
  // battle stands still, so that a flash never freezes lit.
  void updateFlash(Float dt);
  // A life was lost and lives remain; level is the share of lives left. A
  // hit during a flash only moves the fire.
  void hit(Float level);
  // The base while lives remain (with its flash and fire), else the ruins.
  void draw();
  // The box and ruins animations take the colour.
  void setTint(UInt colour);

  Int getBlinkState() const { return m_blink_state; }
  Int getHalfBlinksLeft() const { return m_half_blinks_left; }
  Float getOverlayAlpha() const { return m_overlay_alpha; }
  const cBurn& getBurn() const { return *m_burn; }
  gfxAnimation2* getBoxAnimation() const { return m_box.get(); }
  gfxAnimation2* getRuins() const { return m_ruins.get(); }
  gfxSprite* getOverlay() const { return m_overlay.get(); }

 private:
  Int m_blink_state = kIdle;
  Int m_half_blinks_left = 0;
  Int m_blink_count = 0;
  Float m_timer = 0.0f;
  Float m_timeout = 0.0f;
  Float m_overlay_alpha = 0.0f;
  std::unique_ptr<gfxAnimation2> m_ruins;
  std::unique_ptr<gfxAnimation2> m_box;
  std::unique_ptr<gfxSprite> m_overlay;
  std::unique_ptr<cBurn> m_burn;
};
