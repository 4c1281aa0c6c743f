#pragma once
// The application layer that the engine drives: the init callback once,
// the render and update callbacks every frame (the engine draws before it
// updates), the pause callback on losing or regaining the window's
// activation, and the shutdown callback when the quit message arrives.
//
// States (common/appmode.h): 0 runs the start-up at the first update; 2
// loads the current screen one step per frame; 1 runs it; 3 fades the menu
// out before the comics. A modal dialog, while one exists, takes the whole
// update and everything else stands still.
#include "core/types.h"

Bool appInit(void* user_data);
Bool appShutdown(void* user_data);
void appRender();
void appUpdate(Float dt);
void appPause(Bool paused);
// The game's start-up, run once from the first update's state step.
void appStartup();
// The state step at the end of every update.
void appStep();
