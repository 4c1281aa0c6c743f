#pragma once
// A text widget showing a whole number that counts to each new value over
// a fixed time (money, stars and score counters), with an optional pulse.
//
// Attributes: those of a text, plus speed (seconds a count takes, 1). A
// counter made from an existing element also gets a glow (0.5 0.9 0.5,
// off). A speed of 0 or below sets every value at once.
#include <memory>

#include "system/glow.h"
#include "system/gui/guitext.h"

class cAnimatedText : public guiText {
 public:
  // From the first child of the tag.
  cAnimatedText(Int id, Engine::iXML* parent, const String& tag);
  cAnimatedText(Int id, Engine::iXML* element);

  void draw() override;
  void update(Float dt) override;
  // The shown value has reached the target.
  Bool isFinished() override;
  // Counts from the value on display to value over the speed; immediate
  // shows it at once. The same target again changes nothing.
  virtual void setValue(Int value, Bool immediate);
  // The font's position plus the origin.
  virtual void getScreenPosition(Vector2& out) const;
  virtual void setGlow(Bool on);
  // The shown number takes the new suffix at once.
  void setStringAfter(const WString& text) override;

  Int getTarget() const { return m_target; }

 private:
  void readCounter(Engine::iXML* element);
  void show();

  Float m_speed = 1.0f;
  Float m_rate = 0.0f;
  Float m_current = 0.0f;
  Int m_target = 0;
  std::unique_ptr<cGlow> m_glow;
};
