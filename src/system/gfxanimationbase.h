#pragma once
// What the two frame animations share: the play state, the mode and the
// stepping by the frame time. Each kind says what showing a frame means.
//
// Modes (bits): 1 play once and stop on the last frame, 2 run backwards,
// 4 ping-pong. An animation does not play until setPlaying(true); its owner
// calls update with the frame time every frame.
#include "system/gfxsprite.h"

enum gfxAnimationMode : UInt {
  kAnimationOnce = 1,
  kAnimationBackwards = 2,
  kAnimationPingPong = 4,
};

class gfxAnimationBase : public gfxSprite {
 public:
  // Steps as many frames as the time covers, keeping the rest of the time.
  virtual void update(Float dt);
  virtual void setPlaying(Bool playing) { m_playing = playing; }
  virtual Bool isPlaying() const { return m_playing; }
  virtual UInt getMode() const { return m_mode; }
  // Also turns the direction: backwards when the mode has bit 2.
  virtual void setMode(UInt mode);
  virtual Int getFrameCount() const { return m_frame_count; }
  virtual Int getFrame() const { return m_current; }
  virtual void setFrame(Int index) = 0;

 protected:
  gfxAnimationBase() = default;
  explicit gfxAnimationBase(Engine::iXML* element) : gfxSprite(element) {}
  gfxAnimationBase(Engine::iXML* parent, const String& tag) : gfxSprite(parent, tag) {}
  // The "fps" and "mode" attributes; an fps of 0 or below never steps.
  void readTiming(Engine::iXML* element);
  // The frames come from elements of their own unless a strip says so.
  Int clearFrame() const override { return -1; }

  Bool m_playing = false;
  UInt m_mode = 0;
  Int m_frame_count = 1;
  Int m_current = 0;
  Int m_direction = 1;
  Float m_frame_duration = 1.0f / 30.0f;
  Float m_accumulated = 0.0f;
};
