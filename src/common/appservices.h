#pragma once
// What every screen may ask of the application: the single pointer (the
// left mouse button stands in for a touch), the music track, the objects
// the player's progress owns, and the exit confirmation. The application
// keeps them up to date.
#include "core/types.h"

class Vector2;
class cMusicTrack;
class cPointerMap;
class iTutorialManager;
class cNotification;

// The engine's count of held pointers: 1 while the button is held, else 0.
Int isPointerPressed();
// Whether pointer `index` is held and, with a position, where (screen pixels).
Bool isPointerDown(Int index, Vector2* position = nullptr);
// Whether pointer `index` went down or up between the last two frames.
Bool isPointerToggled(Int index);
// The map behind the pointer questions, which the application refreshes.
cPointerMap& pointerMap();

// Starts a track by name (see cMusicTrack::request).
void playMusic(const char* name);
cMusicTrack& musicTrack();

// The tutorial of the player's progress; null without one.
iTutorialManager* getTutorialManager();
// The notification of the player's progress; null without the progress.
cNotification* getNotification();

// The application's current mode (AppMode, common/appmode.h), for the
// overlays that show over one screen only. The application sets the query;
// without one the mode is kModeNone.
using AppModeQuery = Int (*)();
void setAppModeQuery(AppModeQuery query);
Int getCurrentAppMode();

// Opens the exit confirmation unless a modal dialog is open. The application
// sets the hook; without one the request is ignored.
using ExitConfirmationHook = void (*)();
void setExitConfirmationHook(ExitConfirmationHook hook);
void showExitConfirmation();
