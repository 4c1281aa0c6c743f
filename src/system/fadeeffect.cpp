/*
 * Keeps one fade in a function-local state: a level driven from 0 to 1 by a signed speed, and an
 * overlay sprite made on the first show or hide. Update advances the level every frame without
 * bound. A level past either end is the finished state that draw and the queries read.
 */
#include "system/fadeeffect.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "resource/resourcemanager.h"
#include "system/gfxsprite.h"
#include "xml/xml.h"

namespace {

constexpr Float kHalfPi = 1.5707963267948966f;
// Past either end of the fade: finished.
constexpr Float kShown = 2.0f;
constexpr Float kHidden = -1.0f;

struct FadeState {
  std::unique_ptr<gfxSprite> sprite;
  Float level = 0.0f;
  Float speed = 0.0f;
  Float target_alpha = 1.0f;
};

FadeState& fade() {
  static FadeState state;
  return state;
}

void loadSprite() {
  FadeState& f = fade();
  if (f.sprite) return;
  Engine::iResourceManager* resources = Engine::iResourceManager::instance();
  Engine::iXML* document = resources ? resources->getXML("common/fadeeffect.xml") : nullptr;
  f.sprite = std::make_unique<gfxSprite>(document, "sprite");
  f.sprite->setColor(0);
}

}  // namespace

void fadeEffectShow(Float duration, Float alpha) {
  loadSprite();
  FadeState& f = fade();
  f.target_alpha = alpha;
  if (!(duration > 0.0f)) {
    // A speed of 1/0 would make the level no number and the fade never end.
    f.speed = 1.0f;
    f.level = kShown;
    return;
  }
  f.speed = 1.0f / duration;
  // A fade under way continues from where it is: a hide stopped at 0.4 shows again from 0.4. A
  // finished fade, at 2 or -1, starts over from 0.
  if (!(f.level >= 0.0f && f.level < 1.0f)) f.level = 0.0f;
}

void fadeEffectHide(Float duration) {
  loadSprite();
  FadeState& f = fade();
  if (!(duration > 0.0f)) {
    f.speed = -1.0f;
    f.level = kHidden;
    return;
  }
  f.speed = -1.0f / duration;
  // A finished show sits above 1, so a hide starts it from fully shown.
  if (!(f.level > 0.0f && f.level <= 1.0f)) f.level = 1.0f;
}

void fadeEffectUpdate(Float dt) { fade().level += fade().speed * dt; }

void fadeEffectDraw() {
  FadeState& f = fade();
  if (!f.sprite || f.level <= 0.0f) return;
  const Float l = std::min(f.level, 1.0f);
  // A show eases with sin, fast at first, and a hide with 1 - cos. At level 0.5 a show gives about
  // 0.71 of the alpha and a hide about 0.29.
  const Float eased = f.speed > 0.0f ? std::sin(l * kHalfPi) : 1.0f - std::cos(l * kHalfPi);
  f.sprite->setAlpha(eased * f.target_alpha);
  f.sprite->draw();
}

Bool fadeEffectIsVisible() { return fade().level > 0.0f; }

Bool fadeEffectIsDone() { return fade().level < 0.0f || fade().level > 1.0f; }

void fadeEffectShutdown() { fade() = FadeState(); }
