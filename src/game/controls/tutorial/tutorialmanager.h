#pragma once
// The tutorial of the battlefield and the shop: it keeps the running steps,
// creates a step only when its type is neither done nor running, and
// remembers the done types of the player as the bit mask
// "tutorial_already_shown" of the progress. The progress store creates it
// through the factory (makeTutorialManager, registered by the application)
// and reloads and saves its mask with the profile.
//
// A finished step marks its type done; a removed step frees its type at
// once. A change of the screen size drops every running step without
// marking it done: its type stays blocked until the masks are reloaded.
//
// It also takes the towers manager's hints on a standing tower.
#include <memory>
#include <vector>

#include "common/tutorialmanager.h"
#include "game/combat/towerhints.h"

class cTutorialManager : public iTutorialManager, public iTowerHints {
 public:
  // Masks 0, no steps. The demonstrations (steps 0 and 2) read
  // "help/tutorial.xml" when they are made; without it they show nothing.
  cTutorialManager();
  ~cTutorialManager() override;
  cTutorialManager(const cTutorialManager&) = delete;
  cTutorialManager& operator=(const cTutorialManager&) = delete;

  void update(Float dt) override;
  void draw() override;
  cTutorial* createStep(UInt type) override;
  void removeStep(Int type) override;
  Bool isStepDone(Int type) const override;
  void loadDoneMask() override;
  void saveDoneMask() override;
  // When the step's hint will show, the battle pauses and the camera
  // resets, so the player is shown the tower where it stands, with time to
  // act; a hint seen before leaves the battle running.
  void offerTowerHint(UInt type, cTowerBase* tower) override;

  UInt getDoneMask() const { return m_done; }
  UInt getActiveMask() const { return m_active; }
  UInt getStepCount() const { return static_cast<UInt>(m_steps.size()); }
  // The first running step of that type; null when none runs.
  cTutorial* findStep(Int type) const;

 private:
  UInt m_done = 0;
  UInt m_active = 0;
  std::vector<std::unique_ptr<cTutorial>> m_steps;
};

// The factory the application registers with setTutorialManagerFactory.
std::unique_ptr<iTutorialManager> makeTutorialManager();
