#pragma once
// One mission on the mission grid: the shared icon animation shown at the
// frame of the mission's state (0 locked, 1 open, 2 to 4 won with that
// grade) and the mission's number. A locked mission shows no number and is
// never hit. A click is a release over the icon after a press on it.
#include <memory>

#include "math/vector2.h"
#include "system/gui/guiobject.h"

namespace Engine {
class iXML;
}
class gfxAnimation2;
class gfxFont;

class cMissionButton : public guiObject {
 public:
  enum State : Int { kLocked = 0, kOpen = 1, kBestGrade = 4 };

  // The icon is the selector's and is shared by every button.
  cMissionButton(Int id, gfxAnimation2* icon, Int state);
  ~cMissionButton() override;

  void draw() override;
  void reset() override;
  Bool hitTest(const Vector2& point) override;
  Bool setPressed(Bool down) override;
  void setHover(Bool hover) override { m_hover = hover; }
  void setPosition(const Vector2& position) override { m_position = position; }

  // The number index + 1 in the font of the selector's child mission_number.
  void loadNumber(Int index, Engine::iXML* selector);

  Int getState() const { return m_state; }
  const Vector2& getPosition() const { return m_position; }
  gfxFont* getNumber() const { return m_number.get(); }
  Bool isPressed() const { return m_pressed; }

 private:
  Bool m_pressed = false;
  gfxAnimation2* m_icon;
  Int m_state;
  Vector2 m_position;
  std::unique_ptr<gfxFont> m_number;
  Vector2 m_number_delta;
};
