/*
 * activate and deactivate set the alpha to its starting end and a direction, and update moves the
 * alpha at kFadeSpeed until it reaches the other end, then stops. Example: 1 / 5 per second gives
 * 0.2 s.
 */
#include "system/gui/guiimagebackground.h"

void guiImageBackground::activate() {
  m_fade_alpha = 0.0f;
  m_fade = kFadingIn;
  // A zero step only writes the starting alpha to the sprite, so the first frame already shows it.
  update(0.0f);
}

void guiImageBackground::deactivate() {
  m_fade_alpha = 1.0f;
  m_fade = kFadingOut;
  update(0.0f);
}

void guiImageBackground::draw() {
  if (m_fade_alpha > 0.0f) guiImage::draw();
}

void guiImageBackground::update(Float dt) {
  if (m_fade == kStill) return;
  if (m_fade == kFadingIn) {
    m_fade_alpha += kFadeSpeed * dt;
    if (m_fade_alpha >= 1.0f) {
      m_fade_alpha = 1.0f;
      m_fade = kStill;
    }
  } else {
    m_fade_alpha -= kFadeSpeed * dt;
    if (m_fade_alpha <= 0.0f) {
      m_fade_alpha = 0.0f;
      m_fade = kStill;
    }
  }
  // The sprite's alpha is written only while a fade runs.
  m_sprite->setAlpha(m_fade_alpha);
}
