#pragma once
// The program around the engine: its start, its frames and its end.
#include "core/engine.h"

// Creates the engine from `desc` with the application's callbacks and runs
// it. A failure that ends it (a start without data or display, an error
// thrown out of a frame) is shown in a box naming the cause and gives 1;
// otherwise 0. Either way the screens went before the engine's services.
int runProgram(Engine::EngineDesc& desc);
