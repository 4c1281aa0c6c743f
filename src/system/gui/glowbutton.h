#pragma once
// A button that can pulse to draw attention (cGlow of colour 0.5 0.9 0.5).
#include "system/glow.h"
#include "system/gui/guibutton.h"

class cGlowButton : public guiButton {
 public:
  cGlowButton(Int id, Engine::iXML* parent, const String& tag);

  void draw() override;
  void update(Float dt) override;
  virtual void setGlow(Bool on) { m_glow.setOn(on); }
  // The current sprite's anchored position plus the origin; out untouched
  // without a sprite.
  virtual void getScreenPosition(Vector2& out) const;

 private:
  cGlow m_glow;
};
