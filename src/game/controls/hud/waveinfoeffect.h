#pragma once
// The big wave number that shows in the middle of the screen when a wave
// starts: large digit pictures that grow on an easing curve while they fade
// in, hold a moment and fade out. Stages: 0 idle (nothing drawn), 1
// appearing (until the digits reach their own size), 2 holding, 3 fading
// out; the size keeps growing to the final factor through every stage.
// A new show restarts from the beginning with its number.
//
// "game/digits.xml": prefs (scale_factor 2, scale_time, alpha_time_up,
// alpha_time_down, flat_time: 1 s each) and digits, whose first ten children
// are sprites with a name: the digit, modulo the number of children read.
// A digit defined twice is logged and the second skipped. The number is
// laid out from the pictures' hotspots (top-left ones centre it).
#include <memory>
#include <string>

#include "core/types.h"

class gfxSprite;

class cWaveInfoEffect {
 public:
  enum Stage : Int { kIdle = 0, kAppearing = 1, kHolding = 2, kFadingOut = 3 };
  static constexpr Int kDigitCount = 10;

  cWaveInfoEffect();
  virtual ~cWaveInfoEffect();
  cWaveInfoEffect(const cWaveInfoEffect&) = delete;
  cWaveInfoEffect& operator=(const cWaveInfoEffect&) = delete;

  void show(Int number);
  // With the frame's unscaled time.
  void update(Float dt);
  // Screen space; centred again after the screen changed size.
  void draw();

  Int getStage() const { return m_stage; }
  Float getAlpha() const { return m_alpha; }
  Float getScale() const { return m_scale; }
  const std::string& getText() const { return m_text; }
  // The picture of a digit, or null.
  gfxSprite* getDigit(Int digit) const;

 private:
  void readDigits();

  Int m_stage = kIdle;
  Int m_screen_width;
  Int m_screen_height;
  Float m_alpha = 0.0f;
  Float m_scale = 0.0f;
  Float m_phase = 0.0f;
  Float m_hold_time = 0.0f;
  Float m_scale_factor = 2.0f;
  Float m_scale_time = 1.0f;
  Float m_alpha_time_up = 1.0f;
  Float m_alpha_time_down = 1.0f;
  Float m_flat_time = 1.0f;
  std::string m_text;
  std::unique_ptr<gfxSprite> m_digits[kDigitCount];
};
