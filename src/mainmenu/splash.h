#pragma once
// The pictures shown at start-up (mode 0), one after another over a black
// screen: each fades in, stays and fades out. A press or release of the
// pointer hurries the picture on screen out. Once the last picture has gone
// the draw marks the splash done and the next update reports it.
//
// "splash/splash.xml": the root's "speed_normal", "speed_hi" (alpha per
// second of a normal and a hurried fade) and "timeout" (seconds on screen);
// every child, in child order, is one picture (a sprite element), which may
// set the three values anew for itself and the pictures after it. A
// picture is drawn whole, centred on the screen; one whose texture does not
// load is skipped.
#include <memory>

#include "common/resourceloader.h"
#include "core/types.h"

namespace Engine {
class cXML;
class iXML;
}  // namespace Engine
class gfxSprite;

class cSplash : public cResourceLoader {
 public:
  enum Phase : Int { kFadingIn = 0, kHolding = 1, kFadingOut = 2, kFinished = 3 };

  cSplash();
  ~cSplash() override;

  void precache() override;
  void purge() override;
  Bool load() override;
  // True once the draw found no picture left.
  virtual Bool update(Float dt);
  virtual Bool draw();

  Int getPhase() const { return m_phase; }
  // The picture on screen; null before the load and once finished.
  const gfxSprite* getPicture() const { return m_picture.get(); }
  Float getSpeed() const { return m_speed; }

 private:
  void readTiming(const Engine::iXML& element);
  void nextPicture();
  void releaseLayout();

  Engine::cXML* m_layout = nullptr;
  UInt m_picture_index = 0;
  Int m_phase = kFadingIn;
  Bool m_done = false;
  Float m_hold_time = 0.0f;
  Float m_speed = 0.5f;
  Float m_speed_normal = 0.5f;
  Float m_speed_high = 3.0f;
  Float m_timeout = 3.0f;
  std::unique_ptr<gfxSprite> m_picture;
};
