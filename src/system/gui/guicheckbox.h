#pragma once
// A button with a second sprite set shown while it is checked; every click
// toggles it.
//
// Layout: that of a button, plus inside its button child: state (0 or 1,
// the initial state) and the sprites out2, pressed2, disabled2.
#include "system/gui/guibutton.h"

class guiCheckBox : public guiButton {
 public:
  guiCheckBox(Int id, Engine::iXML* element);
  guiCheckBox(Int id, Engine::iXML* parent, const String& tag);

  Bool setPressed(Bool pressed) override;
  virtual Bool isChecked() const { return m_checked; }
  // Shows the matching set and refreshes the sprite, even without a change.
  virtual void setChecked(Bool checked);

 private:
  void loadChecked(Engine::iXML* element);
  // Puts the set matching m_checked into the button's sprite fields.
  void showSet();

  Bool m_checked = false;
  Bool m_shown_checked = false;
  std::unique_ptr<gfxSprite> m_out2_sprite;
  std::unique_ptr<gfxSprite> m_pressed2_sprite;
  std::unique_ptr<gfxSprite> m_disabled2_sprite;
};
