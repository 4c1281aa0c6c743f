#pragma once
// The button that would share the game on a social network. It reports a
// click on every change of the pointer over it (press and release) and
// never shows its pressed sprite; it holds three sprite sets a screen may
// switch between. Nothing is posted: the screens that place it take no
// action on its id.
//
// Layout: a button element; its button child may also hold out2, pressed2
// (set 1) and out3, pressed3 (set 2); child message (url, body).
#include <memory>

#include "mainmenu/sharemessage.h"
#include "system/gui/guibutton.h"

class cFacebookButton : public guiButton {
 public:
  static constexpr Int kNoSet = 3;

  cFacebookButton(Int id, Engine::iXML* element);
  cFacebookButton(Int id, Engine::iXML* parent, const char* name);

  // Reports the click and leaves the button's state as it is.
  Bool setPressed(Bool pressed) override;
  // Shows set 0, 1 or 2; a set without a sprite keeps the button's.
  void setSpriteSet(Int index);
  void setShareText(const char* text) { m_message.m_share_text = text ? text : ""; }

  Int getSpriteSet() const { return m_sprite_set; }
  const cShareMessage& getMessage() const { return m_message; }

 private:
  struct SpriteSet {
    std::unique_ptr<gfxSprite> out;
    std::unique_ptr<gfxSprite> pressed;
  };

  void readExtras(Engine::iXML* element);

  Int m_sprite_set = kNoSet;
  SpriteSet m_sets[3];
  cShareMessage m_message;
};
