// The tutorial manager on the real progress store: which steps it creates
// and refuses, what removing a step or a change of the screen size leaves
// behind, and the done mask it keeps in the player's profile across a
// restart. Without a battlefield the steps wait, so only the shop's steps
// (3 and 4) finish on their own.
#include "game/controls/tutorial/tutorialmanager.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/gamestate.h"
#include "game/controls/tutorial/tutorial.h"
#include "game_services.h"
#include "logic/profile.h"
#include "logic/properties.h"
#include "system/gfxrenderer.h"

namespace {

// The step types run from 0 to 6; type 7 counts as unknown.
constexpr UInt kStepCount = 7;

class TutorialManager : public ::testing::Test {
 protected:
  // The factory is set before the game state is built, so the state's manager is a
  // cTutorialManager; the profile is created and saved first so the progress store has a player.
  void SetUp() override {
    setTutorialManagerFactory(&makeTutorialManager);
    m_services.start();
    new Engine::cProfile("alice");
    Engine::cProfile::instance()->save();
    m_state = std::make_unique<cGameState>();
  }

  // The screen flag is cleared here as well, in case a test stopped between setting and clearing
  // it; the state goes before the factory is unset.
  void TearDown() override {
    g_screen_size_changed = false;
    m_state.reset();
    setTutorialManagerFactory(nullptr);
  }

  // This relies on the factory set in SetUp, since the cast result is dereferenced unchecked.
  cTutorialManager& manager() { return *dynamic_cast<cTutorialManager*>(m_state->getTutorialManager()); }

  // The program ends (the progress saved as the battlefield does after a
  // mission) and starts again on the same folders.
  void restart() {
    // The profile is saved before the state goes, so the done mask reaches the store that the new
    // state reads.
    m_state->saveProfile();
    m_state.reset();
    m_services.restart();
    m_state = std::make_unique<cGameState>();
  }

  Harness::cGameServices m_services;
  std::unique_ptr<cGameState> m_state;
};

// Each case reloads the mask from the stored int. The expected counts assume loadDoneMask leaves
// no step behind from the case before.
TEST_F(TutorialManager, CreatesAStepOnlyWhenItIsNeitherDoneNorRunning) {
  const struct {
    const char* what;
    Int stored_mask;
    UInt type;
    Bool created_before;
    Bool removed_before;
    Bool expect_step;
  } cases[] = {
      {"a fresh profile", 0, kTutorialDeployment, false, false, true},
      {"a step already running", 0, kTutorialTowerRepair, true, false, false},
      {"a running step removed", 0, kTutorialTowerUpgrade, true, true, true},
      {"a done step", 1 << 5, kTutorialTowerUpgrade, false, false, false},
      {"a done step removed", 1 << 5, kTutorialTowerUpgrade, false, true, false},
      {"another step than the done one", 1, kTutorialUnpause, false, false, true},
  };
  for (const auto& c : cases) {
    m_state->setInt("tutorial_already_shown", c.stored_mask);
    manager().loadDoneMask();
    if (c.created_before) {
      ASSERT_NE(manager().createStep(c.type), nullptr) << c.what;
    }
    if (c.removed_before) manager().removeStep(static_cast<Int>(c.type));
    cTutorial* step = manager().createStep(c.type);
    EXPECT_EQ(step != nullptr, c.expect_step) << c.what;
    if (step) {
      EXPECT_EQ(step->getType(), static_cast<Int>(c.type)) << c.what;
      EXPECT_EQ(manager().findStep(static_cast<Int>(c.type)), step) << c.what;
    }
    // A step created and never removed still counts, even though the second create is refused.
    const Bool still_running = c.created_before && !c.removed_before;
    EXPECT_EQ(manager().getStepCount(), c.expect_step || still_running ? 1u : 0u) << c.what;
  }
}

// Bit 0 is the deployment's: only that step is refused, and each of types 1 to 6 is created.
TEST_F(TutorialManager, AStoredMaskOfOneRefusesOnlyTheDeployment) {
  m_state->setInt("tutorial_already_shown", 1);
  manager().loadDoneMask();
  EXPECT_TRUE(manager().isStepDone(kTutorialDeployment));
  EXPECT_EQ(manager().createStep(kTutorialDeployment), nullptr);
  for (UInt type = 1; type < kStepCount; ++type) EXPECT_NE(manager().createStep(type), nullptr) << type;
}

// Type 7 creates nothing, yet its bit enters the active mask, and an update marks nothing done.
TEST_F(TutorialManager, AnUnknownTypeCreatesNothingAndStaysBlocked) {
  EXPECT_EQ(manager().createStep(7), nullptr);
  EXPECT_EQ(manager().getActiveMask(), 1u << 7);
  EXPECT_EQ(manager().getStepCount(), 0u);
  manager().update(0.1f);
  EXPECT_EQ(manager().getDoneMask(), 0u);
}

// The buy-upgrade step finishes on the first update and the shop button's step on the second; the
// repair step keeps running.
TEST_F(TutorialManager, OnlyAFinishedStepIsMarkedDone) {
  ASSERT_NE(manager().createStep(kTutorialShopBuyUpgrade), nullptr);
  ASSERT_NE(manager().createStep(kTutorialShopButton), nullptr);
  ASSERT_NE(manager().createStep(kTutorialTowerRepair), nullptr);
  manager().update(0.1f);
  EXPECT_EQ(manager().getDoneMask(), 1u << kTutorialShopBuyUpgrade) << "created finished, done on the first update";
  manager().update(0.1f);
  EXPECT_EQ(manager().getDoneMask(), (1u << kTutorialShopBuyUpgrade) | (1u << kTutorialShopButton))
      << "the shop button's step on its second";
  EXPECT_EQ(manager().getStepCount(), 1u) << "the repair step waits for its tower";
  manager().removeStep(kTutorialShopButton);
  EXPECT_EQ(manager().createStep(kTutorialShopButton), nullptr) << "removal does not undo done";
}

// A draw with the flag set drops every step without marking it done, but the active bits stay, so
// repair is refused until loadProfile reloads the masks.
TEST_F(TutorialManager, AChangeOfScreenSizeDropsTheStepsUntilTheMasksAreReloaded) {
  ASSERT_NE(manager().createStep(kTutorialTowerRepair), nullptr);
  ASSERT_NE(manager().createStep(kTutorialTowerUpgrade), nullptr);
  manager().draw();
  EXPECT_EQ(manager().getStepCount(), 2u);
  g_screen_size_changed = true;
  manager().draw();
  g_screen_size_changed = false;
  EXPECT_EQ(manager().getStepCount(), 0u);
  EXPECT_EQ(manager().getDoneMask(), 0u) << "dropped, not done";
  EXPECT_EQ(manager().createStep(kTutorialTowerRepair), nullptr) << "still blocked";
  m_state->loadProfile();
  EXPECT_NE(manager().createStep(kTutorialTowerRepair), nullptr) << "offered again after the reload";
}

// Only the buy-upgrade step finished before the restart, so the stored int is that bit alone, and
// the unfinished deployment is offered again.
TEST_F(TutorialManager, TheDoneStepsStayDoneAfterARestartAndTheRunningOnesAreOfferedAgain) {
  ASSERT_NE(manager().createStep(kTutorialShopBuyUpgrade), nullptr);
  ASSERT_NE(manager().createStep(kTutorialDeployment), nullptr);
  manager().update(0.1f);
  restart();
  EXPECT_EQ(m_state->getInt("tutorial_already_shown", -1), 1 << kTutorialShopBuyUpgrade);
  EXPECT_TRUE(manager().isStepDone(kTutorialShopBuyUpgrade));
  EXPECT_EQ(manager().createStep(kTutorialShopBuyUpgrade), nullptr);
  EXPECT_FALSE(manager().isStepDone(kTutorialDeployment));
  EXPECT_NE(manager().createStep(kTutorialDeployment), nullptr) << "it was never finished";
}

// resetProfile clears both the running steps and the active mask, so the upgrade step can be
// created again.
TEST_F(TutorialManager, AResetProfileDropsTheRunningStepsAndOffersThemAgain) {
  ASSERT_NE(manager().createStep(kTutorialTowerUpgrade), nullptr);
  manager().update(0.1f);
  m_state->resetProfile();
  EXPECT_EQ(manager().getStepCount(), 0u);
  EXPECT_EQ(manager().getActiveMask(), 0u);
  EXPECT_NE(manager().createStep(kTutorialTowerUpgrade), nullptr);
}

}  // namespace
