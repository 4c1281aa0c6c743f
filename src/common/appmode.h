#pragma once
// The application's mode (which screen is current), its state (where the
// start-up and loading stand) and the result codes through which the
// screens ask the mode machine for a switch. Screens report; only the mode
// machine switches.
#include "core/types.h"

enum AppMode : Int {
  kModeNone = -1,
  kModeSplash = 0,
  kModeMainMenu = 1,
  kModeSelection = 2,
  kModeBattlefield = 3,
  kModeShop = 4,
  kModeOptions = 5,
  kModeComics = 6,
};

constexpr Int kModeCount = 7;

enum AppState : Int {
  kStateNotStarted = 0,      // the next update runs the start-up
  kStateRunning = 1,         // the current screen draws and updates
  kStateLoading = 2,         // one loading step of the current screen per frame
  kStateFadingToComics = 3,  // the main menu fades out before the comics
};

// Every screen's update result: 0 asks for nothing.
constexpr Int kResultNone = 0;
// Screens whose update only says "done" (splash, shop, options, comics).
constexpr Int kResultDone = 1;

enum MainMenuResult : Int { kMenuOptions = 1, kMenuPlay = 2 };
enum SelectionResult : Int { kSelectionBack = 1, kSelectionShop = 2, kSelectionPlay = 3 };
enum BattlefieldResult : Int {
  kBattleShop = 1,
  kBattleShopBeforeNext = 2,
  kBattleMissionSelection = 3,
  kBattleOptions = 4,
  kBattleMainMenu = 5,
};

// The selection screen's sub-screen that it shows when it loads.
enum SelectionSubScreen : Int { kWorldSelector = 1, kMissionSelector = 2 };
