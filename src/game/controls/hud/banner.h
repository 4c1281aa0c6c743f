#pragma once
// One result banner: a picture with an optional caption and an optional
// particle effect that follow the picture and fade with it (the widget's
// colour carries the fade). It never takes the pointer and is invisible
// when made.
//
// Element: a sprite, with the optional children caption (a bitmap text,
// placed from the picture's anchored position) and particle (name: the
// effect, delta: its offset from the picture).
#include <memory>

#include "math/vector2.h"
#include "system/gui/guiimage.h"

class gfxFont;
class cEmitter;

class cBanner : public guiImage {
 public:
  // From the root's child of that name.
  cBanner(Int id, Engine::iXML* root, const char* name);
  // From the element itself.
  cBanner(Int id, Engine::iXML* element);
  ~cBanner() override;

  void draw() override;
  void update(Float dt) override { (void)dt; }
  // Restarts the effect.
  void reset() override;

  gfxFont* getCaption() const { return m_caption.get(); }
  cEmitter* getEmitter() const { return m_emitter.get(); }

 private:
  void load(Engine::iXML* element);
  Vector2 anchoredPicture() const;

  std::unique_ptr<gfxFont> m_caption;
  std::unique_ptr<cEmitter> m_emitter;
  Vector2 m_delta;
};
