#pragma once
// What the upgrade and repair steps (5 and 6) share: the towers manager
// offers the step on one tower and the tutorial manager points it there, which glows while a hint (a tool tip, not
// blocking) points at it; once the player selects that tower, the glow
// moves to the panel's buttons of the step, and the step ends when the
// player has done what they offer.
//
// The tower is remembered by id and the panel is the towers manager's of
// the moment, so the step outlives both safely.
#include "game/controls/tutorial/tutorial.h"

class cTowerBase;
class cTowerInfo;

class cTutorialTowerHint : public cTutorial {
 public:
  // Switches off the glow it left on a tower or the panel.
  ~cTutorialTowerHint() override;

  // Called right after the step was created: the tower glows and the hint
  // points at its place on the screen.
  void setup(cTowerBase* tower);
  void update(Float dt) override;
  // Whether the hint will point at the tower: not when the player has seen
  // it before (the step itself may still run, its tower lit).
  Bool willShowTip() const;

  UInt getTowerId() const { return m_tower_id; }

 protected:
  // The panel's buttons of this step glow or stop through `glow`.
  using Glow = void (cTowerInfo::*)(Bool on);
  cTutorialTowerHint(Int type, UInt tip, Glow glow);
  // Whether the player has done it, with the panel's tower of now.
  virtual Bool isDone(const cTowerBase* selected) const = 0;

 private:
  UInt m_tip;
  Glow m_glow;
  UInt m_tower_id = 0;
};

// The panel of the battlefield's towers manager; null without one.
cTowerInfo* battleTowerInfo();
