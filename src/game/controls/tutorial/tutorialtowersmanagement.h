#pragma once
// Step 2, in the towers management after a won mission: the pointer drags
// a copy of the most experienced tower on the battlefield (the last of
// equals) from its place to the first hero slot, where the slot previews
// it, until the player has stored a tower in a slot. The hero-slot hint
// (tool tip 5) points at the slot when it starts; it does not hold the
// screen, so the player's first drag under it stores the tower. A press
// clears the slot's preview with the demonstration.
//
// Element towers_management: speed (50 when absent), target_delta (added
// to the slot's icon position), timeout, pointer.
#include "game/controls/tutorial/tutorialdemonstration.h"

class cTutorialTowersManagement : public cTutorialDemonstration {
 public:
  explicit cTutorialTowersManagement(Engine::iXML* document);
  // Clears the slots' preview.
  ~cTutorialTowersManagement() override;

  void draw() override;

  const Vector2& getBattlefieldSource() const { return m_world_source; }

 protected:
  Bool begin(iBattlefield& game) override;
  Vector2 goal(iBattlefield& game) const override;
  void onArrival(iBattlefield& game) override;
  void onRestart(iBattlefield& game) override;
  void onHide(iBattlefield& game) override;
  Bool isDone(iBattlefield& game) const override;

 private:
  Vector2 m_target_delta;
  Vector2 m_world_source;
};
