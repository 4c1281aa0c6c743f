#pragma once
// The game-wide objects the application owns, each reached by the rest of
// the game through its global pointer: the loading bar and the player's
// progress (made at start-up) and the managers made when the splash is
// left (sounds, towers hierarchy, perks, tool tips, particle effects), so
// that the splash shows while they load.
void createProgress();
void createGameWideManagers();
// The rate-me reminder, made after the screens at start-up and published
// to them as a dialog (common/gui/ratemereminder.h); deleted before them.
void createRateMeReminder();
void deleteRateMeReminder();
// Deletes them in the shut-down order, clearing each pointer.
void deleteGameWide();
