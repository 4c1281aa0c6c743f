#pragma once
// The mode machine's adapters of the front end's screens (splash, main
// menu, options, comics): each factory makes the screen and reduces its
// update to the mode machine's result code.
#include <memory>

#include "app/modescreen.h"

std::unique_ptr<iModeScreen> makeSplashScreen();
std::unique_ptr<iModeScreen> makeComicsScreen();
