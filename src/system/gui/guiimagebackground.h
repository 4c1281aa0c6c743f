#pragma once
// An image that fades in (0.2 s) when its dialog is shown and fades out
// when it is hidden; faded out, it draws nothing (a hidden shop tab's
// panel would fill its pixels for nothing).
#include "system/gui/guiimage.h"

class guiImageBackground : public guiImage {
 public:
  using guiImage::guiImage;

  void draw() override;
  void update(Float dt) override;
  void activate() override;
  void deactivate() override;

  Float getFadeAlpha() const { return m_fade_alpha; }

 private:
  enum Fade : Int { kStill = 0, kFadingIn = 1, kFadingOut = 2 };
  static constexpr Float kFadeSpeed = 5.0f;  // alpha per second

  Int m_fade = kStill;
  Float m_fade_alpha = 1.0f;
};
