#pragma once
// The notification's background: a left part, a middle part repeated to
// reach the message's width, and a right part, drawn in a row.
#include <memory>

#include "system/gfxsprite.h"
#include "system/gui/guiobject.h"

class cNotificationBack : public guiObject {
 public:
  // The parts are the children left, middle and right of the parent's
  // child of that tag; without it the background draws nothing.
  cNotificationBack(Int id, Engine::iXML* parent, const String& tag);

  void draw() override;
  void setPosition(const Vector2& position) override { m_back_position = position; }
  // Enough middle parts to cover the width between the ends.
  virtual void setWidth(Int width);

  Int getRepeat() const { return m_repeat; }

 private:
  Int m_repeat = 1;
  std::unique_ptr<gfxSprite> m_left;
  std::unique_ptr<gfxSprite> m_middle;
  std::unique_ptr<gfxSprite> m_right;
  Vector2 m_back_position;
};
