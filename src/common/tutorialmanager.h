#pragma once
// The tutorial as the progress store and the screens see it: one-time steps
// that are created on request, refused once done or while running, and
// remembered as a done mask in the player's progress. The battlefield
// implements it and registers a factory at start-up, so the progress store
// can create it without depending on the battlefield.
#include <memory>

#include "core/types.h"

class cTutorial;

// The step types; bit t of the done mask is step t.
enum TutorialStep : UInt {
  kTutorialDeployment = 0,     // drag a tower onto the battlefield (first mission)
  kTutorialUnpause = 1,        // press the pause toggle (first mission)
  kTutorialManagement = 2,     // store a tower in a hero slot (after a won mission)
  kTutorialShopButton = 3,     // created by nothing; done on its second update
  kTutorialShopBuyUpgrade = 4, // the shop's buy hint; done on its first update
  kTutorialTowerUpgrade = 5,   // tap an upgradable tower, then an upgrade
  kTutorialTowerRepair = 6,    // tap a damaged tower, then repair
};

class iTutorialManager {
 public:
  virtual ~iTutorialManager() = default;

  virtual void update(Float dt) = 0;
  virtual void draw() = 0;
  // A new step of that type; null when it is done, running or unknown.
  virtual cTutorial* createStep(UInt type) = 0;
  // Drops a running step of that type without marking it done.
  virtual void removeStep(Int type) = 0;
  virtual Bool isStepDone(Int type) const = 0;
  // Drops the running steps and reads the done mask of the current profile.
  virtual void loadDoneMask() = 0;
  virtual void saveDoneMask() = 0;
};

using TutorialManagerFactory = std::unique_ptr<iTutorialManager> (*)();

// The factory the progress store uses; none means no tutorial manager.
void setTutorialManagerFactory(TutorialManagerFactory factory);
std::unique_ptr<iTutorialManager> createTutorialManager();
