#pragma once
// Step 0, in the first mission: the pointer drags a tower of type 0 from
// its button in the towers bar to a buildable cell, until a tower stands on
// the battlefield. Created while one already stands, it waits for good.
//
// Element tower_deployment: speed (50), timeout, source_delta (added to the
// button's icon position), target (a battlefield point), pointer.
#include "game/controls/tutorial/tutorialdemonstration.h"

class cTutorialTowerDeployment : public cTutorialDemonstration {
 public:
  explicit cTutorialTowerDeployment(Engine::iXML* document);

  // Only while the battlefield is the current screen.
  void draw() override;

  const Vector2& getBattlefieldTarget() const { return m_world_target; }

 protected:
  Bool begin(iBattlefield& game) override;
  Vector2 goal(iBattlefield& game) const override;
  Bool isDone(iBattlefield& game) const override;

 private:
  Vector2 m_source_delta;
  Vector2 m_world_target;
};
