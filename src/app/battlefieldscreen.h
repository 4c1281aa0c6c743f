#pragma once
// The battlefield as the mode machine drives it: loading, drawing and the
// update's result go to cGame; losing the window's activation pauses the
// battle; ending the program from the battlefield keeps the hero slots.
#include <memory>

#include "app/modescreen.h"

std::unique_ptr<iModeScreen> makeBattlefieldScreen();
