#pragma once
// The mode machine: which screen is current, switching screens through
// their loaders (precache the new one, purge the old one), the draw and
// update dispatch, the transitions that the screens' results ask for, and
// the application's modal dialog (the exit confirmation). The shop and the
// options open over the screen they came from and return to it without
// reloading it. A mode whose screen does not exist yet loads at once and
// asks for nothing; only a missing splash ends at once, so the game still
// reaches its menu and its game-wide managers.
#include <memory>

#include "app/modescreen.h"
#include "core/types.h"

class iModalDialog;

using ScreenFactory = std::unique_ptr<iModeScreen> (*)();

// The screen of a mode; set before the start-up (tests give their own).
void setScreenFactory(Int mode, ScreenFactory factory);
ScreenFactory getScreenFactory(Int mode);

Int getAppMode();
Int getAppState();
void setAppState(Int state);
iModeScreen* getScreen(Int mode);
// What the last transition into the shop or the options remembered.
const ModeEntry& getModeEntry(Int mode);

// Start-up: the screens of the permanent modes, in order.
void createScreens();
// Shut-down: every screen, in the shut-down order (the comics, normally
// gone with their purge, last).
void deleteScreens();

// Makes `mode` current (nothing when it already is) and starts loading it.
void switchMode(Int mode, Bool purge_old);
void purgeMode(Int mode);
// One loading step of the current screen; true when it is loaded.
Bool loadModeStep();
// The current screen; under the shop or the options first the screen they
// were opened from, unless they hide it all.
void drawMode();
// False draws the screen beneath even where it is hidden (to measure what
// leaving it out saves); true unless set.
void setSkipHiddenScreens(Bool skip);
// The current screen's update and the transition its result asks for.
void updateMode(Float dt);

// Opens the exit confirmation as the modal dialog, unless one is open.
void openExitConfirmation();
iModalDialog* getModalDialog();
void drawModalDialog();
// The modal dialog's frame: the left button ends the program (the dialog
// stays until then), any other click closes it. False when none is open.
Bool updateModalDialog(Float dt);

// Deletes the modal dialog (shut-down: it must go before the engine does).
void closeModalDialog();
// Back to the state before the start-up: no mode, no screens, no dialog.
void resetModeMachine();
