#pragma once
// What the two demonstrating steps share (tower deployment, step 0, and
// towers management, step 2): an animated pointer carries a copy of a tower
// from a source to a goal, over and over, until the player has done the
// real thing. The cycle's phases: 0 the press (the pointer's strip played
// forward), 1 the move (speed units per update, so it depends on the frame
// rate), 2 the release (the strip backwards), 3 the wait (timeout), 4 the
// restart at the source. Any held pointer hides the demonstration and
// restarts the wait: it comes back once the pointer has stayed released for
// the whole timeout. Nothing moves while there is no battlefield or while
// the battlefield blocks its input.
//
// Element (of "help/tutorial.xml"): speed, timeout and child pointer (a
// strip; mode 1 presses, mode 3 releases). Without the element or its
// pointer the step shows nothing but still ends when the player acts.
#include <memory>

#include "game/controls/tutorial/tutorial.h"
#include "math/vector2.h"
#include "system/countdown.h"

namespace Engine {
class iXML;
}

class gfxAnimation2;
class cTowerBase;
class iBattlefield;

class cTutorialDemonstration : public cTutorial {
 public:
  enum Phase : Int { kPress = 0, kMove = 1, kRelease = 2, kWait = 3, kRestart = 4 };

  ~cTutorialDemonstration() override;

  void update(Float dt) override;

  Int getPhase() const { return m_phase; }
  Bool isVisible() const { return m_visible; }
  Float getSpeed() const { return m_speed; }
  Float getTimeout() const { return m_wait.getPeriod(); }
  const Vector2& getPointerPosition() const { return m_position; }
  const Vector2& getSource() const { return m_source; }
  const Vector2& getTarget() const { return m_target; }
  cTowerBase* getTower() const { return m_tower.get(); }
  gfxAnimation2* getPointer() const { return m_pointer.get(); }

 protected:
  // Reads speed (default_speed when absent), timeout and the pointer of
  // the step's element (null: none of them).
  cTutorialDemonstration(Int type, Engine::iXML* element, Float default_speed);

  // The child of that tag of "help/tutorial.xml"'s root; null without one.
  static Engine::iXML* findElement(Engine::iXML* document, const char* tag);
  // Sets source, pointer position, target and tower when the demonstration
  // can start; false to wait.
  virtual Bool begin(iBattlefield& game) = 0;
  // Where the move goes, in screen units.
  virtual Vector2 goal(iBattlefield& game) const = 0;
  virtual void onArrival(iBattlefield& game) { (void)game; }
  // Back at the source; by default the source as it was found.
  virtual void onRestart(iBattlefield& game);
  // The player pressed: the demonstration hides and leaves nothing shown.
  virtual void onHide(iBattlefield& game) { (void)game; }
  virtual Bool isDone(iBattlefield& game) const = 0;
  // The pointer strip and the tower at the pointer, in the phases given;
  // the tower scaled by the battlefield's zoom.
  void drawDemonstration(iBattlefield& game, Int first_tower_phase, Int last_tower_phase) const;
  // Starts the strip in that mode (1 press, 3 release).
  void startPointer(UInt mode);

  Vector2 m_position;
  Vector2 m_source;
  Vector2 m_target;
  std::unique_ptr<cTowerBase> m_tower;

 private:
  void step(iBattlefield& game, Float dt);

  Float m_speed;
  std::unique_ptr<gfxAnimation2> m_pointer;
  cCountDown m_wait;
  Bool m_visible = true;
  Int m_phase = kPress;
};
