#pragma once
// The selection screen as the mode machine drives it: the transition's
// sub-screen becomes the screen's requested one before it loads.
#include <memory>

#include "app/modescreen.h"

std::unique_ptr<iModeScreen> makeSelectionScreen();
