#pragma once
// The clickable widget: three state sprites (out, pressed, disabled), any
// number of captions, an optional click sound and an optional particle
// effect over it. It reports a click when the pointer is released over it
// after a press on it (the widget manager returns its id on that frame).
// A button without an out sprite draws nothing and is never hit.
//
// Layout: child button with the sprites out, pressed, disabled; child
// caption (a text: caption 0) whose child elements are captions 1, 2, ...
// in child order; child sounds with click (a sound file); child particle
// with name and delta. Caption positions are offsets from the button's
// anchored position.
#include <memory>
#include <vector>

#include "system/gfxsprite.h"
#include "system/gui/guiobject.h"
#include "system/gui/guitext.h"
#include "system/gui/widgeteffect.h"

namespace Engine {
class cSoundResource;
}

class guiButton : public guiObject {
 public:
  // Built from the element itself.
  guiButton(Int id, Engine::iXML* element);
  // Built from the first child of the tag; without one the button stays
  // without sprites.
  guiButton(Int id, Engine::iXML* parent, const String& tag);
  ~guiButton() override;

  void draw() override;
  // Back to not hovered and not pressed (the sprite is not refreshed), the
  // effect started again.
  void reset() override;
  Bool hitTest(const Vector2& point) override;
  Bool setPressed(Bool pressed) override;
  void setHover(Bool hover) override;
  // The out, pressed and disabled sprites.
  void setPosition(const Vector2& position) override;
  // Nothing for an index beyond the captions.
  virtual void setCaption(const WString& text, UInt index);
  // Chooses the sprite to draw from the enabled, hover and pressed state.
  virtual void updateSprite();

  Bool isPressed() const { return m_pressed; }
  gfxSprite* getCurrentSprite() const { return m_current_sprite; }
  gfxSprite* getOutSprite() const { return m_out_sprite.get(); }
  UInt getCaptionCount() const { return static_cast<UInt>(m_captions.size()); }
  guiText* getCaption(UInt index) const { return index < m_captions.size() ? m_captions[index].get() : nullptr; }
  iWidgetEffect* getEffect() const { return m_particle.get(); }
  // The current sprite's position plus the origin, through its anchor.
  Vector2 getAnchoredPosition() const;

 protected:
  void load(Engine::iXML* element);

  Bool m_pressed = false;
  Engine::cSoundResource* m_click_sound = nullptr;
  gfxSprite* m_current_sprite = nullptr;
  std::unique_ptr<gfxSprite> m_out_sprite;
  std::unique_ptr<gfxSprite> m_pressed_sprite;
  std::unique_ptr<gfxSprite> m_disabled_sprite;
  std::unique_ptr<iWidgetEffect> m_particle;
  Vector2 m_particle_delta;
  std::vector<std::unique_ptr<guiText>> m_captions;
};
